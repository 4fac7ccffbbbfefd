// SPDX-License-Identifier: GPL-3.0-or-later
// How long a calculation takes, from the usual loan to the one that reaches the pass cap, and
// what one pass of the effective-rate iteration costs next to the power it works out.

#include "fenetres_factices.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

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
// One pass that exceeds the target, then bisection: a negative rate, and half a month.
BENCHMARK_CAPTURE(CalculComplet, negative_rate, Pret{"100000", "-0.5", "20"});
BENCHMARK_CAPTURE(CalculComplet, half_a_month, Pret{"100000", "3.5", "0.5", "mois"});
// An estimate stuck at exactly 0: bisection's search climbs from the smallest double.
BENCHMARK_CAPTURE(CalculComplet, stuck_at_zero,
                  Pret{"164093996642", "0", "1.763", "mois", 2, "0.00002164035317763285"});
// A negative capital whose estimates run away from its negative rate up to the cap.
BENCHMARK_CAPTURE(CalculComplet, runaway_to_the_cap,
                  Pret{"-100000", "0.0001", "2", "mois", 2, "0.5"})
    ->Unit(benchmark::kMillisecond);
// The worst case: the passes reach the cap and bisection finishes the rate.
BENCHMARK_CAPTURE(CalculComplet, at_the_cap, Pret{"100000", "0.0001", "2", "mois"})
    ->Unit(benchmark::kMillisecond);

/** text padded to the longest entry a text field takes, 32767 characters, with narrow no-break
 * spaces: the slowest characters to read, three bytes each and skipped wherever they stand. */
std::string LePlusLong(const std::string& texte)
{
    constexpr std::size_t LongueurMax = 32767;
    std::string long_ = texte;
    for (std::size_t i = texte.size(); i < LongueurMax; ++i) {
        long_ += "\u202F";
    }
    return long_;
}

// The same loan with every field at its longest, so that reading the entries, which takes time
// in proportion to their length, adds to the capped iteration.
BENCHMARK_CAPTURE(CalculComplet, at_the_cap_longest_entries,
                  Pret{LePlusLong("100000"), LePlusLong("0.0001"), LePlusLong("2"), "mois", 1,
                       LePlusLong("0")})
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

/** Bare powers on the base and exponent of the loan below the cap: 1 + 0.01 % / 12 over two
 * months. Read from the arguments, so that the compiler cannot fold or specialise the call. */
std::pair<double, double> BaseEtExposant(const benchmark::State& etat)
{
    return {static_cast<double>(etat.range(0)) * 1e-12, static_cast<double>(etat.range(1))};
}

/** Powers that do not wait for one another, as a processor overlaps them. */
void PuissancesIndependantes(benchmark::State& etat)
{
    const auto [taux, nbMois] = BaseEtExposant(etat);
    double t = taux;
    for (auto _ : etat) {
        benchmark::DoNotOptimize(std::pow(1 + t, nbMois));
        t += 1e-20;
    }
}
BENCHMARK(PuissancesIndependantes)->Args({83333, 2});

/** Powers each of which waits for the one before, as in the iteration, where every pass needs
 * the estimate of the last. The feedback costs one multiply and one add. */
void PuissancesEnChaine(benchmark::State& etat)
{
    const auto [taux, nbMois] = BaseEtExposant(etat);
    double t = taux;
    for (auto _ : etat) {
        const double puissance = std::pow(1 + t, nbMois);
        t = taux + puissance * 1e-30;
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(PuissancesEnChaine)->Args({83333, 2});

double EnNanosecondes(const benchmark::BenchmarkReporter::Run& run)
{
    return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
}

/** Prints the usual table, then what one pass costs next to the power it works out. */
class Rapport : public benchmark::ConsoleReporter
{
public:
    Rapport() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Repeated, a benchmark reports each repetition, then its mean, median and deviation;
        // the median is kept, and a single run only where no median comes.
        for (const Run& run : runs) {
            const bool mediane =
                run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string nom = run.run_name.str();
            if ((run.run_type == Run::RT_Aggregate && !mediane) ||
                (!mediane && m_medianes.count(nom))) {
                continue;
            }
            if (mediane) {
                m_medianes.insert(nom);
            }
            const auto passes = run.counters.find("passes");
            m_mesures[nom] = {EnNanosecondes(run),
                              passes == run.counters.end() ? 1.0 : passes->second.value};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Resume() const
    {
        const auto trouve = [this](const std::string& nom) {
            const auto it = m_mesures.find(nom);
            return it == m_mesures.end() ? Mesure{} : it->second;
        };
        const Mesure sousLePlafond = trouve("TEGSeul/below_the_cap");
        const double passe = sousLePlafond.ns / sousLePlafond.passes;
        const double enChaine = trouve("PuissancesEnChaine/83333/2").ns;
        const double independante = trouve("PuissancesIndependantes/83333/2").ns;
        if (passe == 0 || enChaine == 0 || independante == 0) {
            return;
        }
        std::printf("\n%-40s %10.1f ns\n", "one pass of the effective-rate iteration", passe);
        std::printf("%-40s %10.1f ns   pass / pow = %.2f\n", "one std::pow waiting for the last",
                    enChaine, passe / enChaine);
        std::printf("%-40s %10.1f ns   pass / pow = %.2f\n", "one std::pow overlapping the others",
                    independante, passe / independante);
        std::printf("%-40s %10.1f ms\n", "a calculation that reaches the cap",
                    trouve("CalculComplet/at_the_cap").ns / 1e6);
        std::printf("%-40s %10.1f ms\n", "the same with every entry at its longest",
                    trouve("CalculComplet/at_the_cap_longest_entries").ns / 1e6);
    }

private:
    /** The time of one iteration, and how many passes it made (1 where it counts none). */
    struct Mesure
    {
        double ns = 0;
        double passes = 1;
    };
    std::map<std::string, Mesure> m_mesures;
    std::set<std::string> m_medianes;
};

} // namespace
} // namespace tavrune

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    tavrune::Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    rapport.Resume();
    benchmark::Shutdown();
    return 0;
}
