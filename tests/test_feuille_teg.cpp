// SPDX-License-Identifier: GPL-3.0-or-later
// The effective rate's iteration: how its passes end on ordinary and unusual loans, its cap of a
// million passes, the bisection that finishes it, the rate shown against a root of the payment
// equation found on its own in long double, and the step's failure where no double brackets the
// rate.

#include "feuille_calcul.h"

#include "feuille_essais.h"
#include "racine_exacte.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace tavrune {
namespace {

using test::AvecAssurance;
using test::Calcul;
using test::Pret;
using test::PretType;

TEST(CalculTEG, EndsAnOrdinaryLoanJustBelowTheNominalRate)
{
    Calcul calcul(PretType);
    ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
    EXPECT_GE(calcul.feuille.PassesTEG(), 40);
    EXPECT_LE(calcul.feuille.PassesTEG(), 60);
    EXPECT_LT(calcul.v().TauxEffectif, 3.5);
    EXPECT_GT(calcul.v().TauxEffectif, 3.5 - 1e-6);
    EXPECT_GT(calcul.v().EcartIter, 0);
    EXPECT_LE(calcul.v().EcartIter, FeuilleCalcul::ToleranceTEG);
    EXPECT_EQ(calcul.v().MensTotale, calcul.v().MensHA);
    EXPECT_FALSE(calcul.feuille.TEGParBisection());
}

struct CasFinTEG
{
    const char* nom;
    Pret pret;
    std::int64_t passesMin;
    std::int64_t passesMax;
    bool ecartNegatif;
    const char* teg;
    bool bisection = false;
};

class FinTEGTest : public testing::TestWithParam<CasFinTEG>
{
};

TEST_P(FinTEGTest, EndsAfterTheExpectedNumberOfPasses)
{
    const CasFinTEG& cas = GetParam();
    Calcul calcul(cas.pret);
    ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
    EXPECT_GE(calcul.feuille.PassesTEG(), cas.passesMin);
    EXPECT_LE(calcul.feuille.PassesTEG(), cas.passesMax);
    EXPECT_EQ(calcul.v().EcartIter < 0, cas.ecartNegatif) << calcul.v().EcartIter;
    EXPECT_EQ(calcul.feuille.TEGParBisection(), cas.bisection);
    // The rate shown carries the correction of the last pass too.
    EXPECT_EQ(calcul.resultats.Texte(ChampResultat::Teff), cas.teg);
}

INSTANTIATE_TEST_SUITE_P(
    Fins, FinTEGTest,
    testing::Values(
        CasFinTEG{"OneMonth", {"1000", "12", "1", "mois"}, 1, 1, false, "12,0000"},
        // The first pass exceeds the target by more than the tolerance, and
        // bisection ends on the side where the payment falls short in size.
        CasFinTEG{"HalfAMonth", {"100000", "3.5", "0.5", "mois"}, 1, 1, false, "3,5000", true},
        CasFinTEG{"NegativeRate", {"100000", "-1", "20"}, 1, 1, false, "-1,0000", true},
        CasFinTEG{"NegativeCapital", {"-100000", "3.5", "20"}, 1, 1, true, "3,5000", true},
        CasFinTEG{"CapitalOfAHundredth", {"0.01", "3.5", "20"}, 1, 1, false, "2,2163"},
        CasFinTEG{"TwelveMonths", {"100000", "3.5", "12", "mois"}, 200, 2000, false, "3,5000"},
        CasFinTEG{"HugeCapital", {"100000000000000", "3.5", "20"}, 70, 95, false, "3,5000"},
        // At an estimate of exactly 0 the correction is 0 too: the estimate stands
        // still after one pass with the payment still short, and bisection ends it.
        CasFinTEG{
            "EstimateStuckAtZero",
            AvecAssurance({"164093996642", "0", "1.763", "mois"}, 2, "0.00002164035317763285"), 1,
            1, false, "0,0000", true}),
    [](const testing::TestParamInfo<CasFinTEG>& info) { return info.param.nom; });

TEST(CalculTEG, ShowsTheNominalRateForOneInstalment)
{
    Calcul calcul({"1000", "12", "1", "mois"});
    ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
    EXPECT_NEAR(calcul.v().TauxEffectif, 12, 1e-9);
}

TEST(CalculTEG, FinishesByBisectionWhenThePassesReachTheCap)
{
    // 0.001 % over two months would take some 6.1 million passes.
    const std::pair<const char*, const char*> prets[] = {
        {"100000", "0.001"}, {"100000", "0.0001"}, {"-100000", "-0.001"}};
    for (const auto& [capital, taux] : prets) {
        Calcul calcul({capital, taux, "2", "mois"});
        ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
        EXPECT_EQ(calcul.feuille.PassesTEG(), FeuilleCalcul::PassesMaxTEG);
        EXPECT_TRUE(calcul.feuille.TEGParBisection());
        // The bisection ends within the loop's tolerance, and for a positive capital on the side
        // where the payment falls short, as the loop's estimates do.
        EXPECT_LE(std::fabs(calcul.v().EcartIter), FeuilleCalcul::ToleranceTEG);
        if (calcul.v().Capital > 0) {
            EXPECT_GE(calcul.v().EcartIter, 0);
        }
        EXPECT_NEAR(calcul.v().TauxEffectif, std::stod(taux), 1e-5) << taux;
    }
}

/** The TEG shown for a loan, written out from the rate that repays it, found on its own. */
struct CasTauxExact
{
    const char* nom;
    Pret pret;
    const char* teg;
};

class TauxExactTest : public testing::TestWithParam<CasTauxExact>
{
};

TEST_P(TauxExactTest, ShowsTheRateThatRepaysTheLoan)
{
    const CasTauxExact& cas = GetParam();
    Calcul calcul(cas.pret);
    ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
    EXPECT_EQ(calcul.resultats.Texte(ChampResultat::Teff), cas.teg);

    // The table's figure against the root of the payment equation in long double, from the
    // entries as typed.
    const long double capital = std::stold(cas.pret.capital);
    const long double nbMois = std::stold(cas.pret.duree) * (cas.pret.unite == "mois" ? 1 : 12);
    const long double taux = std::stold(cas.pret.taux) / 1200;
    const long double assurance = cas.pret.assurance.empty() ? 0 : std::stold(cas.pret.assurance);
    const long double cible = cas.pret.option == 1
                                  ? test::PaiementExact(capital, taux + assurance / 1200, nbMois)
                                  : test::PaiementExact(capital, taux, nbMois) + assurance;
    std::string teg = cas.teg;
    teg.replace(teg.find(','), 1, ".");
    EXPECT_NEAR(std::stold(teg), 1200 * test::RacineExacte(capital, nbMois, cible), 0.00005L);
    // Bisection keeps the end where the payment falls short of the target in size, as the
    // loop's estimates on an ordinary loan do.
    EXPECT_LE(std::fabs(calcul.v().MensIter), std::fabs(calcul.v().MensTotale));
}

// Loans on which the passes end far from the rate: the first pass already exceeds the target,
// the estimate runs away from a negative rate, stops moving, or falls to −100 % a month.
INSTANTIATE_TEST_SUITE_P(
    Prets, TauxExactTest,
    testing::Values(
        CasTauxExact{"NegativeRate", {"100000", "-0.5", "20"}, "-0,5000"},
        CasTauxExact{"LargerNegativeRate", {"100000", "-3.5", "20"}, "-3,5000"},
        CasTauxExact{"NegativeRateWithInsurance", AvecAssurance({"100000", "-10", "10"}, 2, "20"),
                     "-9,3088"},
        CasTauxExact{"HalfAMonth", {"100000", "3.5", "0.5", "mois"}, "3,5000"},
        CasTauxExact{"NineTenthsOfAMonth", AvecAssurance({"10000", "5", "0.9", "mois"}, 2, "0"),
                     "5,0000"},
        CasTauxExact{"ATwentiethOfAMonth", {"1000", "12", "0.05", "mois"}, "12,0000"},
        CasTauxExact{"QuarterOfAMonthWithInsurance",
                     AvecAssurance({"50000", "7", "0.25", "mois"}, 2, "30"), "7,2884"},
        CasTauxExact{"NegativeCapitalInRateMode",
                     AvecAssurance({"-200000", "3.85", "25"}, 1, "0.34"), "4,1900"},
        CasTauxExact{"NegativeCapitalAtANegativeRate", {"-100000", "-2", "10"}, "-2,0000"},
        // Runs away from the negative rate to an estimate that stops moving.
        CasTauxExact{"NegativeCapitalStuck", AvecAssurance({"-50", "0", "12", "mois"}, 2, "0.5"),
                     "-22,9668"},
        // Runs away from the negative rate up to the pass cap.
        CasTauxExact{"NegativeCapitalAtTheCap",
                     AvecAssurance({"-100000", "0.0001", "2", "mois"}, 2, "0.5"), "-0,0079"},
        CasTauxExact{"NegativeInsuranceRate", AvecAssurance(PretType, 1, "-5"), "-1,5000"},
        CasTauxExact{"NegativeInsuranceAmount", AvecAssurance(PretType, 2, "-500"), "-13,4803"},
        CasTauxExact{"NegativeInsuranceNearlyThePayment",
                     AvecAssurance({"12771", "7.85", "335", "mois"}, 2, "-91.78"), "-15,0704"},
        // The third estimate lies at or below −100 % a month.
        CasTauxExact{"EstimateFallingBelowMinus100",
                     AvecAssurance({"-8281", "1.93", "142", "mois"}, 2, "61.14"), "-33,7227"},
        // At the rate the power is beyond the range of a double, and the payment is
        // capital × rate.
        CasTauxExact{"PowerBeyondRangeAtTheRate",
                     AvecAssurance({"1000", "3.5", "100000", "mois"}, 2, "100"), "123,5000"},
        // The starting estimate itself lies below −100 % a month.
        CasTauxExact{"StartBelowMinus100",
                     AvecAssurance({"10000", "5", "0.5", "mois"}, 2, "-15000"), "-1036,0527"}),
    [](const testing::TestParamInfo<CasTauxExact>& info) { return info.param.nom; });

TEST(CalculTEG, ReachesThePassCapAtOneMillionPasses)
{
    // Uncapped, these loans need 792 934, 995 431 and 1 019 671 passes.
    struct Cas
    {
        const char* taux;
        std::int64_t passes;
        bool bisection;
    };
    const Cas cas[] = {
        {"0.01", 792'934, false}, {"0.0077", 995'431, false}, {"0.0076", 1'000'000, true}};
    for (const Cas& c : cas) {
        Calcul calcul({"100000", c.taux, "2", "mois"});
        ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
        EXPECT_EQ(calcul.feuille.PassesTEG(), c.passes) << c.taux;
        EXPECT_EQ(calcul.feuille.TEGParBisection(), c.bisection) << c.taux;
    }
}

TEST(CalculTEG, KeepsTheEndWhereANegativeCapitalsPaymentFallsShort)
{
    // The gap of a negative capital is negative on the side where its payment falls short in
    // size, and bisection keeps that side.
    Calcul calcul(AvecAssurance({"-50", "0", "12", "mois"}, 2, "0.5"));
    ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
    EXPECT_TRUE(calcul.feuille.TEGParBisection());
    EXPECT_LT(calcul.v().EcartIter, 0);
    EXPECT_GE(calcul.v().EcartIter, -FeuilleCalcul::ToleranceTEG);
}

TEST(CalculTEG, FailsOutOfRangeOnlyWhereNoDoubleBracketsTheRate)
{
    // The step on its own, so that the check of the figures shown cannot stand in for its own.
    struct Cas
    {
        const char* nom;
        Pret pret;
        EchecCalcul cause;
        double teg;
    };
    const Cas cas[] = {
        // About 1e310 a month, beyond the largest double.
        {"RateBeyondTheLargestDouble",
         AvecAssurance({"0." + std::string(299, '0') + "1", "3.5", "0.5", "mois"}, 2,
                       "10000000000"),
         EchecCalcul::HorsLimites, 0},
        // Some 1e-18 above −100 % a month, where the doubles lie 1.1e-16 apart.
        {"RateCloserToMinus100ThanAnyDouble",
         AvecAssurance({"1000", "5", "0.05", "mois"}, 2, "-19900"), EchecCalcul::HorsLimites, 0},
        // Only the starting estimate is beyond range, months × payment overflowing; the power
        // overflows at the rate too, where the payment is capital × rate: 1e10 / 1e5 a month.
        {"StartBeyondRange",
         AvecAssurance({"100000", "0", "1" + std::string(300, '0'), "mois"}, 2, "10000000000"),
         EchecCalcul::Aucun, 1200 * 1e5},
    };
    for (const Cas& c : cas) {
        Calcul calcul(c.pret);
        calcul.feuille.CalculMensHA();
        calcul.feuille.CalculAssurance();
        ASSERT_EQ(calcul.feuille.Echec(), EchecCalcul::Aucun) << c.nom;
        calcul.feuille.CalculTEG();
        EXPECT_EQ(calcul.feuille.Echec(), c.cause) << c.nom;
        if (c.cause == EchecCalcul::Aucun) {
            EXPECT_NEAR(calcul.v().TauxEffectif, c.teg, 1e-9 * c.teg) << c.nom;
        }
        // The run fails all the same on the last: the total cost is beyond range.
        EXPECT_EQ(calcul.Lancer(), EchecCalcul::HorsLimites) << c.nom;
    }
}

} // namespace
} // namespace tavrune
