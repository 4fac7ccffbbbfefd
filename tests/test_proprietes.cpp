// SPDX-License-Identifier: GPL-3.0-or-later
// Properties over many realistic French loans, drawn with a fixed seed: mortgages and consumer
// loans of 1 000 to 2 000 000 at 0 to 20 %, over up to 40 years in each duration unit (1 to 40
// years, 1 to 480 months), in both insurance modes; one in twenty at a rate near zero, from
// 1e-12 % to 0.01 %, where the annuity's denominator cancels. Then loans on which the passes
// alone end far from the rate: negative rates, negative capitals, durations under a month and
// insurances that cancel most of the payment. The effective rate is checked against the exact
// root of the payment equation, found independently in long double.

#include "fenetres_factices.h"
#include "racine_exacte.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tavrune {
namespace {

using test::Calcul;
using test::PaiementExact;
using test::Pret;
using test::RacineExacte;

struct PretTire
{
    Pret pret;
    double assurance;
};

std::string Texte(double valeur, int decimales)
{
    char tampon[64];
    std::snprintf(tampon, sizeof tampon, "%.*f", decimales, valeur);
    return tampon;
}

std::vector<PretTire> TirerPrets(int nombre)
{
    std::mt19937_64 generateur(20091001);
    std::uniform_real_distribution<double> capital(1000, 2000000);
    std::uniform_real_distribution<double> taux(0, 20);
    std::uniform_real_distribution<double> exposantTauxMinime(-12, -2);
    std::bernoulli_distribution minime(0.05);
    std::uniform_int_distribution<std::size_t> unite(0, std::size(Unites) - 1);
    std::uniform_real_distribution<double> tauxAssurance(0, 0.6);
    std::uniform_real_distribution<double> montantAssurance(0, 150);
    std::bernoulli_distribution pile;
    std::vector<PretTire> prets;
    for (int i = 0; i < nombre; ++i) {
        PretTire tire;
        tire.pret.capital = Texte(capital(generateur), 2);
        const bool tauxMinime = minime(generateur);
        tire.pret.taux = tauxMinime ? Texte(std::pow(10.0, exposantTauxMinime(generateur)), 24)
                                    : Texte(taux(generateur), 2);
        // Up to 40 years in any unit.
        const Unite& choisie = Unites[unite(generateur)];
        tire.pret.duree =
            std::to_string(std::uniform_int_distribution<int>(1, 480 / choisie.mois)(generateur));
        tire.pret.unite = choisie.texte;
        tire.pret.option = pile(generateur) ? 1 : 2;
        tire.assurance =
            tire.pret.option == 1 ? tauxAssurance(generateur) : montantAssurance(generateur);
        // Half the loans near a zero rate have no insurance, so that their effective rate is the
        // rate near zero itself.
        if (tauxMinime && pile(generateur)) {
            tire.assurance = 0;
        }
        tire.pret.assurance = Texte(tire.assurance, 2);
        prets.push_back(tire);
    }
    return prets;
}

class ProprietesTest : public testing::Test
{
protected:
    static const std::vector<PretTire>& Prets()
    {
        static const std::vector<PretTire> prets = TirerPrets(3000);
        return prets;
    }
};

TEST_F(ProprietesTest, TotalsAreThoseOfTheExactPayments)
{
    // The insurance and the totals worked out again from the entries, in long double: a fixed
    // amount, or the payment at the loan's rate plus the insurance rate less the payment at the
    // loan's rate.
    for (const PretTire& tire : Prets()) {
        Calcul calcul(tire.pret);
        ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun)
            << tire.pret.capital << " " << tire.pret.taux;
        const VariablesFeuille& v = calcul.v();
        const long double capital = v.Capital;
        const long double nbMois = v.NbMois;
        const long double taux = std::stold(tire.pret.taux) / 1200;
        const long double mensHA = PaiementExact(capital, taux, nbMois);
        const long double assurance =
            tire.pret.option == 2
                ? std::stold(tire.pret.assurance)
                : PaiementExact(capital, taux + std::stold(tire.pret.assurance) / 1200, nbMois) -
                      mensHA;
        const long double mensAvecAssurance = mensHA + assurance;
        const long double coutCredit = mensAvecAssurance * nbMois - capital;
        // Each amount to a billionth of the payments it is made of.
        const long double ecart = 1e-9L * mensAvecAssurance * nbMois;
        EXPECT_NEAR(v.AssuranceMens, assurance, 1e-9L * mensAvecAssurance) << tire.pret.capital;
        EXPECT_NEAR(calcul.feuille.MensAvecAssurance(), mensAvecAssurance,
                    1e-9L * mensAvecAssurance);
        EXPECT_NEAR(v.CoutInterets, mensHA * nbMois - capital, ecart);
        EXPECT_NEAR(calcul.feuille.CoutCredit(), coutCredit, ecart);
    }
}

TEST_F(ProprietesTest, EffectiveRateLiesJustBelowTheExactRoot)
{
    for (const PretTire& tire : Prets()) {
        Calcul calcul(tire.pret);
        ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
        const VariablesFeuille& v = calcul.v();
        const long double racine = RacineExacte(v.Capital, v.NbMois, v.MensTotale);
        const long double teg = v.TauxIter;
        // The loop stops once the payment falls short by no more than the tolerance, so the
        // rate falls short by at most that amount over the slope of the payment in the rate.
        // The payment worked out in double carries a rounding noise. As written, 1 + rate
        // drops the low bits of the rate, an error that the power multiplies by the months and
        // the subtraction divides by the annuity's denominator; below the magnitude where the
        // denominator is worked out without cancellation, only the months remain. The rate may
        // be off by that much more.
        const long double pente = (PaiementExact(v.Capital, racine + 1e-9L, v.NbMois) -
                                   PaiementExact(v.Capital, racine, v.NbMois)) /
                                  1e-9L;
        const long double nbMois = v.NbMois;
        const long double denominateur = -std::expm1(-nbMois * std::log1p(racine));
        const long double amplification =
            denominateur >= (1 + nbMois) * FeuilleCalcul::SeuilAnnulation
                ? (1 + nbMois) / denominateur
                : 1 + nbMois;
        const long double bruit =
            8 * std::numeric_limits<double>::epsilon() * v.MensTotale * amplification;
        EXPECT_LE(teg, racine + bruit / pente)
            << tire.pret.capital << " at " << tire.pret.taux << " over " << tire.pret.duree << " "
            << tire.pret.unite;
        EXPECT_GE(teg, racine - (FeuilleCalcul::ToleranceTEG + bruit) / pente)
            << tire.pret.capital << " at " << tire.pret.taux << " over " << tire.pret.duree << " "
            << tire.pret.unite << ", " << calcul.feuille.PassesTEG() << " passes";
    }
}

TEST_F(ProprietesTest, PaymentIsTheExactAnnuityToABillionthOfItself)
{
    for (const PretTire& tire : Prets()) {
        Calcul calcul(tire.pret);
        calcul.feuille.CalculMensHA();
        const VariablesFeuille& v = calcul.v();
        const long double exact = PaiementExact(v.Capital, v.TauxMensuel, v.NbMois);
        EXPECT_NEAR(v.MensHA, exact, 1e-9L * exact)
            << tire.pret.capital << " at " << tire.pret.taux << " over " << tire.pret.duree << " "
            << tire.pret.unite;
    }
}

TEST_F(ProprietesTest, EffectiveRateRisesWithTheInsurance)
{
    for (const PretTire& tire : Prets()) {
        Pret plus = tire.pret;
        plus.assurance = Texte(tire.assurance + (plus.option == 1 ? 0.1 : 10), 2);
        Calcul calcul(tire.pret);
        Calcul avecPlus(plus);
        ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
        ASSERT_EQ(avecPlus.Lancer(), EchecCalcul::Aucun);
        EXPECT_GT(avecPlus.v().TauxEffectif, calcul.v().TauxEffectif)
            << tire.pret.capital << " at " << tire.pret.taux << " over " << tire.pret.duree;
    }
}

TEST_F(ProprietesTest, PaymentRisesWithTheRateAndFallsWithTheDuration)
{
    for (const PretTire& tire : Prets()) {
        Pret plusCher = tire.pret;
        plusCher.taux = Texte(std::stod(tire.pret.taux) + 0.25, 2);
        Pret plusLong = tire.pret;
        plusLong.duree = std::to_string(std::stoi(tire.pret.duree) + 1);
        Calcul calcul(tire.pret);
        Calcul cher(plusCher);
        Calcul long_(plusLong);
        calcul.feuille.CalculMensHA();
        cher.feuille.CalculMensHA();
        long_.feuille.CalculMensHA();
        EXPECT_GT(cher.v().MensHA, calcul.v().MensHA);
        EXPECT_LT(long_.v().MensHA, calcul.v().MensHA);
    }
}

/** Loans on which the passes alone end far from the rate, drawn with a fixed seed, each of
 * capital 1 000 to 2 000 000 in either sign: a negative rate, a negative capital, a duration
 * between 0.05 and 1 month, or an insurance of the other sign than the payment and smaller than
 * it, which can send the estimates to −100 % a month. */
std::vector<Pret> TirerPretsInhabituels(int nombre)
{
    std::mt19937_64 generateur(20261224);
    std::uniform_int_distribution<int> sorte(0, 3);
    std::uniform_real_distribution<double> capital(1000, 2000000);
    std::uniform_real_distribution<double> taux(-5, 20);
    std::uniform_real_distribution<double> tauxNegatif(-20, 0);
    std::uniform_int_distribution<int> annees(1, 40);
    std::uniform_int_distribution<int> mois(1, 480);
    std::uniform_real_distribution<double> moisCourt(0.05, 1);
    std::uniform_real_distribution<double> tauxAssurance(0, 0.6);
    std::uniform_real_distribution<double> partAssurance(-0.95, 0.3);
    std::bernoulli_distribution pile;
    std::vector<Pret> prets;
    while (static_cast<int>(prets.size()) < nombre) {
        const int s = sorte(generateur);
        Pret pret;
        double c = capital(generateur);
        if (s == 1 || (s != 0 && pile(generateur))) {
            c = -c;
        }
        pret.capital = Texte(c, 2);
        const double t = s == 0 ? tauxNegatif(generateur) : taux(generateur);
        pret.taux = Texte(t, 2);
        if (s == 2) {
            pret.duree = Texte(moisCourt(generateur), 3);
            pret.unite = "mois";
        } else {
            const bool enAnnees = pile(generateur);
            pret.duree = std::to_string(enAnnees ? annees(generateur) : mois(generateur));
            pret.unite = enAnnees ? "année" : "mois";
        }
        const long double capitalL = std::stold(pret.capital);
        const long double nbMois = std::stold(pret.duree) * (pret.unite == "mois" ? 1 : 12);
        const long double mensHA = PaiementExact(capitalL, std::stold(pret.taux) / 1200, nbMois);
        pret.option = s != 3 && pile(generateur) ? 1 : 2;
        if (pret.option == 1) {
            pret.assurance = Texte(tauxAssurance(generateur), 2);
        } else {
            // A share of the payment: of the other sign up to 95 % of it, or of its sign.
            const double part =
                s == 3 ? std::min(partAssurance(generateur), -0.3) : partAssurance(generateur);
            pret.assurance = Texte(static_cast<double>(part * mensHA), 2);
            // Where the payment is so small that the rounded insurance cancels it, no rate
            // repays the loan.
            const long double cible = mensHA + std::stold(pret.assurance);
            if (cible == 0 || std::signbit(cible) != std::signbit(capitalL)) {
                continue;
            }
        }
        prets.push_back(pret);
    }
    return prets;
}

TEST(ProprietesInhabituelles, TEGShownIsTheExactRootToItsFourthDecimal)
{
    for (const Pret& pret : TirerPretsInhabituels(2000)) {
        Calcul calcul(pret);
        const std::string description = pret.capital + " at " + pret.taux + " over " + pret.duree +
                                        " " + pret.unite + ", insurance " +
                                        std::to_string(pret.option) + " " + pret.assurance;
        ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun) << description;
        const long double capital = std::stold(pret.capital);
        const long double nbMois = std::stold(pret.duree) * (pret.unite == "mois" ? 1 : 12);
        const long double taux = std::stold(pret.taux) / 1200;
        const long double assurance = std::stold(pret.assurance);
        const long double cible = pret.option == 1
                                      ? PaiementExact(capital, taux + assurance / 1200, nbMois)
                                      : PaiementExact(capital, taux, nbMois) + assurance;
        const long double racine = RacineExacte(capital, nbMois, cible);

        std::string texte = calcul.resultats.Texte(ChampResultat::Teff);
        texte.replace(texte.find(','), 1, ".");
        // Half a unit of the fourth decimal, which lets an exact tie round to either
        // neighbour. Where the passes end by themselves, within the tolerance of the target,
        // the rate may fall short by that tolerance over the slope of the payment too, with
        // the rounding noise of the payments in double.
        const long double pente = std::fabs(PaiementExact(capital, racine + 1e-9L, nbMois) -
                                            PaiementExact(capital, racine, nbMois)) /
                                  1e-9L;
        const long double denominateur = std::fabs(std::expm1(-nbMois * std::log1p(racine)));
        const long double bruit = 8 * std::numeric_limits<double>::epsilon() * std::fabs(cible) *
                                  (1 + nbMois) / std::min(denominateur, 1.0L);
        const long double marge =
            calcul.feuille.TEGParBisection() ? bruit : FeuilleCalcul::ToleranceTEG + bruit;
        EXPECT_NEAR(std::stold(texte), 1200 * racine, 0.00005L + 1200 * marge / pente)
            << description << ": " << calcul.feuille.PassesTEG() << " passes";
    }
}

} // namespace
} // namespace tavrune
