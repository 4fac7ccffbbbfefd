// SPDX-License-Identifier: GPL-3.0-or-later
// How long a calculation takes, from the usual loan to the one that reaches the pass cap, and
// what one pass of the effective-rate iteration costs next to the power it works out.

#include "fenetres_factices.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace tavrune {
namespace {

using test::Calcul;
using test::Pret;

const Pret PretType{"100000", "3.5", "20"};

void CalculComplet(benchmark::State& etat, Pret pret)
{
    Calcul calcul(pret);
    for (auto _ : etat) {
        calcul.resultats.ecritures.clear();
        benchmark::DoNotOptimize(calcul.Lancer());
    }
    etat.counters["passes"] = static_cast<double>(calcul.feuille.PassesTEG());
}
BENCHMARK_CAPTURE(CalculComplet, amount_mode, Pret{"100000", "3.5", "20", "année", 2, "30"});
BENCHMARK_CAPTURE(CalculComplet, rate_mode, Pret{"100000", "3.5", "20", "année", 1, "0.36"});
// The worst case: the passes reach the cap and bisection finishes the rate.
BENCHMARK_CAPTURE(CalculComplet, at_the_cap, Pret{"100000", "0.0001", "2", "mois"})
    ->Unit(benchmark::kMillisecond);

void TEGSeul(benchmark::State& etat, Pret pret)
{
    Calcul calcul(pret);
    calcul.feuille.CalculMensHA();
    calcul.feuille.CalculAssurance();
    std::int64_t passes = 0;
    for (auto _ : etat) {
        calcul.feuille.CalculTEG();
        passes += calcul.feuille.PassesTEG();
    }
    etat.counters["passes"] = static_cast<double>(calcul.feuille.PassesTEG());
    etat.counters["passes_per_s"] =
        benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(TEGSeul, twenty_years, PretType);
BENCHMARK_CAPTURE(TEGSeul, twelve_months, Pret{"100000", "3.5", "12", "mois"});
// Just below the cap: the slowest calculation that the iteration ends by itself.
BENCHMARK_CAPTURE(TEGSeul, below_the_cap, Pret{"100000", "0.01", "2", "mois"})
    ->Unit(benchmark::kMillisecond);

/** One bare power per iteration, on an argument that changes as the iteration's does. */
void PuissanceSeule(benchmark::State& etat)
{
    double taux = 0.0029;
    for (auto _ : etat) {
        benchmark::DoNotOptimize(std::pow(1 + taux, 240.0));
        taux *= 1.0000001;
    }
}
BENCHMARK(PuissanceSeule);

} // namespace
} // namespace tavrune

BENCHMARK_MAIN();
