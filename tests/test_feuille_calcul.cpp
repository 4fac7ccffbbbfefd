// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet without a window, through a scripted entry side and a recording result side: the
// units and the pick of one by its exact text, when the entries are read, whole runs with their
// texts in both insurance modes, the payment formula on both sides of its cancellation threshold,
// the ways the effective-rate iteration ends and the rate it shows against a root found on its own,
// every failure cause with its message and, for each pair of causes that can meet, which one is
// reported, and the steps' own refusals when they run without the calculation's first check.

#include "feuille_calcul.h"

#include "fenetres_factices.h"
#include "racine_exacte.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tavrune {
namespace {

using test::Calcul;
using test::Pret;

constexpr double Milli = 0.0005;

const Pret PretType{"100000", "3.5", "20"};

Pret AvecAssurance(Pret pret, int option, std::string assurance)
{
    pret.option = option;
    pret.assurance = std::move(assurance);
    return pret;
}

TEST(ChoisirUnite, TakesOnlyTheExactTextOfAUnit)
{
    // The units of the design, in the order of the window's list: a unit added to Unites fails
    // here until it is written here too.
    struct UniteAttendue
    {
        std::string_view texte;
        int mois;
    };
    const UniteAttendue attendues[] = {{"année", 12}, {"mois", 1}};
    ASSERT_EQ(std::size(Unites), std::size(attendues));
    for (std::size_t i = 0; i < std::size(attendues); ++i) {
        EXPECT_EQ(Unites[i].texte, attendues[i].texte);
        EXPECT_EQ(Unites[i].mois, attendues[i].mois);
    }
    // Texts near a unit's pick nothing: the unit stays as it was, whichever it was.
    const char* proches[] = {"Année", "annee", "mois ", "années", "MOIS", ""};
    for (const UniteAttendue& depuis : attendues) {
        for (const UniteAttendue& vers : attendues) {
            test::SaisiesScriptees saisies;
            FeuilleCalcul feuille(saisies, ",");
            EXPECT_EQ(feuille.Variables().Multiplicateur, attendues[0].mois);
            feuille.ChoisirUnite(depuis.texte);
            feuille.ChoisirUnite(vers.texte);
            EXPECT_EQ(feuille.Variables().Multiplicateur, vers.mois)
                << "«" << depuis.texte << "» then «" << vers.texte << "»";
        }
        for (const char* proche : proches) {
            test::SaisiesScriptees saisies;
            FeuilleCalcul feuille(saisies, ",");
            feuille.ChoisirUnite(depuis.texte);
            feuille.ChoisirUnite(proche);
            EXPECT_EQ(feuille.Variables().Multiplicateur, depuis.mois)
                << "«" << depuis.texte << "» then «" << proche << "»";
        }
    }
}

TEST(FeuilleCalcul, CountsTheInstalmentsWhateverOrderTheDurationAndUnitCameIn)
{
    test::SaisiesScriptees saisies;
    saisies.taux = "3.5";
    FeuilleCalcul uniteDabord(saisies, ",");
    uniteDabord.ChoisirUnite("mois");
    uniteDabord.SaisirDuree("18");
    FeuilleCalcul dureeDabord(saisies, ",");
    dureeDabord.SaisirDuree("18");
    dureeDabord.ChoisirUnite("mois");
    for (FeuilleCalcul* feuille : {&uniteDabord, &dureeDabord}) {
        feuille->CalculMensHA();
        EXPECT_EQ(feuille->Variables().NbMois, 18);
    }
}

TEST(FeuilleCalcul, ReadsTheRateAndInsuranceOnlyWhenTheCalculationRuns)
{
    Calcul calcul(AvecAssurance(PretType, 2, "30"));
    ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
    const VariablesFeuille avant = calcul.v();
    const int lectures = calcul.saisies.lecturesTextes;

    calcul.saisies.taux = "9";
    calcul.saisies.assucout = "99";
    calcul.saisies.option = 1;
    EXPECT_EQ(calcul.saisies.lecturesTextes, lectures);
    EXPECT_EQ(calcul.v().MensHA, avant.MensHA);
    EXPECT_EQ(calcul.v().AssuranceMens, avant.AssuranceMens);
    EXPECT_EQ(calcul.v().TauxEffectif, avant.TauxEffectif);

    // The capital and the duration follow the edits, the derived values keep the last run's.
    calcul.feuille.SaisirCapital("5");
    calcul.feuille.SaisirDuree("2");
    EXPECT_EQ(calcul.v().Capital, 5);
    EXPECT_EQ(calcul.v().DureeSaisie, 2);
    EXPECT_EQ(calcul.v().NbMois, 240);
    EXPECT_EQ(calcul.v().CoutInterets, avant.CoutInterets);
}

struct CasResultats
{
    const char* nom;
    Pret pret;
    std::vector<std::string> textes;
};

class CalculResultatsTest : public testing::TestWithParam<CasResultats>
{
};

TEST_P(CalculResultatsTest, WritesEachResultInTheFieldsOrder)
{
    Calcul calcul(GetParam().pret);
    ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
    const std::vector<ChampResultat> ordre{ChampResultat::Mens_HA,  ChampResultat::Cout_Interet,
                                           ChampResultat::Assutext, ChampResultat::Mens_Assu,
                                           ChampResultat::Coutotal, ChampResultat::Teff};
    ASSERT_EQ(calcul.resultats.ecritures.size(), ordre.size());
    for (std::size_t i = 0; i < ordre.size(); ++i) {
        EXPECT_EQ(calcul.resultats.ecritures[i].first, ordre[i]);
    }
    EXPECT_EQ(calcul.resultats.Textes(), GetParam().textes);
}

INSTANTIATE_TEST_SUITE_P(
    Prets, CalculResultatsTest,
    testing::Values(
        CasResultats{"FixedInsurance",
                     AvecAssurance(PretType, 2, "30"),
                     {"579,960", "39 190,332", "30,000", "609,960", "46 390,332", "4,0754"}},
        CasResultats{"InsuranceRate",
                     AvecAssurance(PretType, 1, "0.36"),
                     {"579,960", "39 190,332", "18,669", "598,629", "43 670,898", "3,8600"}},
        CasResultats{"NoInsurance",
                     PretType,
                     {"579,960", "39 190,332", "0,000", "579,960", "39 190,332", "3,5000"}},
        CasResultats{"CapitalOfOne",
                     {"1", "3.5", "20"},
                     {"0,006", "0,392", "0,000", "0,006", "0,392", "3,4901"}},
        CasResultats{"OneMonth",
                     {"1000", "12", "1", "mois"},
                     {"1 010,000", "10,000", "0,000", "1 010,000", "10,000", "12,0000"}},
        CasResultats{"RatesTypedWithDecimalCommas",
                     AvecAssurance({"100000", "3,5", "20"}, 1, "0,36"),
                     {"579,960", "39 190,332", "18,669", "598,629", "43 670,898", "3,8600"}},
        // The rate's pattern has no group: four integer digits stand together.
        CasResultats{"FourDigitRate",
                     {"1000", "1500", "1", "mois"},
                     {"2 250,000", "1 250,000", "0,000", "2 250,000", "1 250,000", "1500,0000"}},
        CasResultats{"FractionalMonths",
                     {"1000", "12", "2.5", "mois"},
                     {"407,017", "17,544", "0,000", "407,017", "17,544", "12,0000"}},
        CasResultats{"ZeroRate",
                     {"100000", "0", "20"},
                     {"416,667", "0,000", "0,000", "416,667", "0,000", "0,0000"}},
        CasResultats{"ZeroRateWithInsurance",
                     AvecAssurance({"100000", "", "20"}, 2, "30"),
                     {"416,667", "0,000", "30,000", "446,667", "7 200,000", "0,7007"}},
        CasResultats{"ZeroRateWithInsuranceRate",
                     AvecAssurance({"100000", "0", "20"}, 1, "0.36"),
                     {"416,667", "0,000", "15,242", "431,909", "3 658,189", "0,3600"}},
        CasResultats{"ThirteenDigitCost",
                     {"200000000000", "3.5", "400"},
                     {"583 333 828,378", "2600 002 376 212,605", "0,000", "583 333 828,378",
                      "2600 002 376 212,605", "3,5000"}},
        // Near a zero rate the annuity's denominator cancels; worked out without cancellation,
        // each is the capital in two equal parts.
        CasResultats{"RateOfAMillionthOfAPercent",
                     {"100000", "0.000001", "2", "mois"},
                     {"50 000,000", "0,000", "0,000", "50 000,000", "0,000", "0,0000"}},
        CasResultats{"RateOfTenToTheMinus10Percent",
                     {"100000", "0.0000000001", "2", "mois"},
                     {"50 000,000", "0,000", "0,000", "50 000,000", "0,000", "0,0000"}},
        CasResultats{"RateOfTenToTheMinus12Percent",
                     {"100000", "0.000000000001", "2", "mois"},
                     {"50 000,000", "0,000", "0,000", "50 000,000", "0,000", "0,0000"}},
        // The starting estimate rounds to exactly 0; the rate, near 8.9e-17 a month, is found.
        CasResultats{"EstimateStuckAtZero",
                     AvecAssurance({"164093996642", "0", "1.763", "mois"}, 2,
                                   "0.00002164035317763285"),
                     {"93 076 572 116,846", "0,000", "0,000", "93 076 572 116,846", "0,000",
                      "0,0000"}},
        // Every payment changes sign with the capital, so the rate is the positive loan's.
        CasResultats{"NegativeCapital",
                     {"-100000", "3.5", "20"},
                     {"-579,960", "-39 190,332", "0,000", "-579,960", "-39 190,332", "3,5000"}}),
    [](const testing::TestParamInfo<CasResultats>& info) { return info.param.nom; });

TEST(CalculResultats, ShowsTheSeparatorItWasGiven)
{
    Calcul calcul(AvecAssurance(PretType, 2, "30"), ".");
    ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
    EXPECT_EQ(calcul.resultats.Textes(),
              (std::vector<std::string>{"579.960", "39 190.332", "30.000", "609.960", "46 390.332",
                                        "4.0754"}));
}

TEST(CalculResultats, WritesTheSameTextsWhenRunTwice)
{
    Calcul calcul(AvecAssurance(PretType, 1, "0.36"));
    ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
    const std::vector<std::string> premiers = calcul.resultats.Textes();
    calcul.resultats.ecritures.clear();
    ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
    EXPECT_EQ(calcul.resultats.Textes(), premiers);
}

TEST(CalculAssurance, IsExactlyZeroAtAZeroInsuranceRate)
{
    for (const char* taux : {"", "0", "abc"}) {
        Calcul calcul(AvecAssurance(PretType, 1, taux));
        calcul.feuille.CalculMensHA();
        calcul.feuille.CalculAssurance();
        EXPECT_EQ(calcul.v().AssuranceMens, 0.0) << "«" << taux << "»";
    }
}

TEST(CalculAssurance, IgnoresTheHiddenField)
{
    Calcul tauxSeul(AvecAssurance(PretType, 1, "0.36"));
    tauxSeul.saisies.assucout = "30";
    Calcul montantSeul(AvecAssurance(PretType, 2, "30"));
    montantSeul.saisies.assutaux = "0.36";
    for (Calcul* calcul : {&tauxSeul, &montantSeul}) {
        calcul->feuille.CalculMensHA();
        calcul->feuille.CalculAssurance();
    }
    EXPECT_NEAR(tauxSeul.v().AssuranceMens, 18.669, Milli);
    EXPECT_EQ(montantSeul.v().AssuranceMens, 30);
    EXPECT_NEAR(tauxSeul.feuille.CoutCredit(), 43670.898, Milli);
    EXPECT_NEAR(montantSeul.feuille.MensAvecAssurance(), 609.960, Milli);
}

TEST(CalculAssurance, ReadsTheLoansRateAgain)
{
    // The rate of the loan is read again, not taken from the payment step: 0.36 % on top of
    // 4 % is 625.117 a month, 45.158 above the payment at 3.5 %.
    Calcul calcul(AvecAssurance(PretType, 1, "0.36"));
    calcul.feuille.CalculMensHA();
    calcul.saisies.taux = "4";
    calcul.feuille.CalculAssurance();
    EXPECT_EQ(calcul.v().TauxAnnuel, 4);
    EXPECT_NEAR(calcul.v().TauxMensuel, 0.0036333333333333333, 1e-18);
    EXPECT_NEAR(calcul.v().AssuranceMens, 45.1575864495021, 1e-9);
}

TEST(CalculMensHA, AppliesTheFormulaToANegativeDuration)
{
    Calcul calcul({"100000", "3.5", "-20"});
    calcul.feuille.CalculMensHA();
    EXPECT_EQ(calcul.feuille.Echec(), EchecCalcul::Aucun);
    EXPECT_EQ(calcul.v().NbMois, -240);
    EXPECT_NEAR(calcul.v().MensHA, -288.293, Milli);
}

TEST(Etapes, WorkOutTheFormulaAsWrittenWhereItsDenominatorDoesNotCancel)
{
    // (capital × rate) / (1 − 1 / (1 + rate)^months), and at the loan's rate plus the insurance
    // rate less the first, operation by operation in double, worked out apart from this code;
    // each payment differs in its last bits from the cancellation-free form. The last loan's
    // denominator, 5e-6, is just above the (1 + 2) × 2^-20 where that form takes over.
    struct Cas
    {
        Pret pret;
        double mensualite;
        double assurance;
    };
    const Cas cas[] = {
        {AvecAssurance({"100000", "4.2", "240", "mois"}, 1, "0.36"), 0x1.34490ddbb161dp+9,
         0x1.3526d899cee60p+4},
        {AvecAssurance({"100000", "4.07", "240", "mois"}, 1, "0.45"), 0x1.30d66d10cda19p+9,
         0x1.80de487756fa0p+4},
        {AvecAssurance({"100000", "-1", "240", "mois"}, 1, "0.3"), 0x1.7837041c6a244p+8,
         0x1.7b02bfe7414c0p+3},
        {AvecAssurance({"100000", "0.003", "2", "mois"}, 1, "0"), 0x1.86a0600057a10p+15, 0},
    };
    for (const Cas& c : cas) {
        Calcul calcul(c.pret);
        calcul.feuille.CalculMensHA();
        EXPECT_EQ(calcul.v().MensHA, c.mensualite) << c.pret.taux;
        calcul.feuille.CalculAssurance();
        EXPECT_EQ(calcul.v().AssuranceMens, c.assurance) << c.pret.taux << " + " << c.pret.assurance;
    }
}

TEST(CalculMensHA, KeepsEveryDigitWhereTheDenominatorCancels)
{
    // Exact payments, worked out to 30 digits; the formula as written is off by 2.8e-12 and
    // 2e-10 of them. The denominators, 2.4e-6 and 1.7e-6, lie below (1 + 2) × 2^-20, the first
    // above 2 × 2^-20.
    struct Cas
    {
        Pret pret;
        double exacte;
    };
    const Cas cas[] = {
        {{"100000", "0.001430511474609375", "2", "mois"}, 50000.089406984926643743596974},
        {{"100000", "0.001", "2", "mois"}, 50000.062500008680551938658914},
    };
    for (const Cas& c : cas) {
        Calcul calcul(c.pret);
        calcul.feuille.CalculMensHA();
        EXPECT_NEAR(calcul.v().MensHA, c.exacte, 4e-16 * c.exacte) << c.pret.taux;
    }
}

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
    testing::Values(CasFinTEG{"OneMonth", {"1000", "12", "1", "mois"}, 1, 1, false, "12,0000"},
                    // The first pass exceeds the target by more than the tolerance, and
                    // bisection ends on the side where the payment falls short in size.
                    CasFinTEG{"HalfAMonth", {"100000", "3.5", "0.5", "mois"}, 1, 1, false, "3,5000",
                              true},
                    CasFinTEG{"NegativeRate", {"100000", "-1", "20"}, 1, 1, false, "-1,0000", true},
                    CasFinTEG{"NegativeCapital", {"-100000", "3.5", "20"}, 1, 1, true, "3,5000",
                              true},
                    CasFinTEG{"CapitalOfAHundredth", {"0.01", "3.5", "20"}, 1, 1, false, "2,2163"},
                    CasFinTEG{"TwelveMonths", {"100000", "3.5", "12", "mois"}, 200, 2000, false,
                              "3,5000"},
                    CasFinTEG{"HugeCapital", {"100000000000000", "3.5", "20"}, 70, 95, false, "3,5000"},
                    // At an estimate of exactly 0 the correction is 0 too: the estimate stands
                    // still after one pass with the payment still short, and bisection ends it.
                    CasFinTEG{"EstimateStuckAtZero",
                              AvecAssurance({"164093996642", "0", "1.763", "mois"}, 2,
                                            "0.00002164035317763285"),
                              1, 1, false, "0,0000", true}),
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

struct CasEchec
{
    const char* nom;
    Pret pret;
    EchecCalcul cause;
    const char* message;
};

class EchecTest : public testing::TestWithParam<CasEchec>
{
};

TEST_P(EchecTest, WritesNoFieldAndGivesTheCause)
{
    Calcul calcul(GetParam().pret);
    EXPECT_EQ(calcul.Lancer(), GetParam().cause);
    EXPECT_TRUE(calcul.resultats.ecritures.empty());
    EXPECT_EQ(MessageEchec(GetParam().cause), GetParam().message);
}

constexpr const char* DureeNulle = "Calcul impossible : la durée de l'emprunt est nulle.";
constexpr const char* DureeNegative = "Calcul impossible : la durée de l'emprunt est négative.";
constexpr const char* CapitalNul = "Calcul impossible : le capital emprunté est nul.";
constexpr const char* TauxTropBas = "Calcul impossible : le taux est inférieur ou égal à -1200 %.";
constexpr const char* HorsLimites =
    "Calcul impossible : les valeurs saisies donnent un résultat hors limites.";

INSTANTIATE_TEST_SUITE_P(
    Causes, EchecTest,
    testing::Values(
        CasEchec{"EmptyDuration", {"100000", "3.5", ""}, EchecCalcul::DureeNulle, DureeNulle},
        CasEchec{"ZeroMonths", {"100000", "3.5", "0", "mois"}, EchecCalcul::DureeNulle, DureeNulle},
        CasEchec{"WordForDuration", {"100000", "3.5", "vingt"}, EchecCalcul::DureeNulle,
                 DureeNulle},
        CasEchec{"ZeroDurationAtZeroRate", {"100000", "", ""}, EchecCalcul::DureeNulle, DureeNulle},
        CasEchec{"NegativeDuration", {"100000", "3.5", "-20"}, EchecCalcul::DureeNegative,
                 DureeNegative},
        // Over these the loop would repeat the same passes for ever.
        CasEchec{"CyclingNegativeDuration", {"100000", "7", "-30"}, EchecCalcul::DureeNegative,
                 DureeNegative},
        CasEchec{"EmptyCapital", {"", "3.5", "20"}, EchecCalcul::CapitalNul, CapitalNul},
        CasEchec{"EmptyCapitalAtZeroRate", {"", "", "20"}, EchecCalcul::CapitalNul, CapitalNul},
        CasEchec{"RateOfMinus1200", {"100000", "-1200", "20"}, EchecCalcul::TauxTropBas,
                 TauxTropBas},
        CasEchec{"RateBelowMinus1200", {"100000", "-5000", "0.5", "mois"},
                 EchecCalcul::TauxTropBas, TauxTropBas},
        CasEchec{"CombinedRateOfMinus1200",
                 AvecAssurance({"100000", "-1100", "20"}, 1, "-100"), EchecCalcul::TauxTropBas,
                 TauxTropBas},
        CasEchec{"PowerBeyondRange", {"100000", "3.5", "100000"}, EchecCalcul::HorsLimites,
                 HorsLimites},
        CasEchec{"PowerDownToZero", {"100000", "-1199", "20"}, EchecCalcul::HorsLimites,
                 HorsLimites},
        // The power underflows to exactly 0; 1 / 0 would give a payment of 0, and the insurance
        // a total payment that some negative rate repays.
        CasEchec{"PowerDownToZeroWithInsurance", AvecAssurance({"100000", "-1199", "20"}, 2, "30"),
                 EchecCalcul::HorsLimites, HorsLimites},
        CasEchec{"InsuranceRateBeyondRange", AvecAssurance(PretType, 1, std::string(400, '9')),
                 EchecCalcul::HorsLimites, HorsLimites},
        CasEchec{"CapitalBeyondRange", {std::string(400, '9'), "3.5", "20"},
                 EchecCalcul::HorsLimites, HorsLimites},
        CasEchec{"InsuranceBeyondRange", AvecAssurance(PretType, 2, std::string(400, '9')),
                 EchecCalcul::HorsLimites, HorsLimites},
        CasEchec{"RatesCancellingAtInfinity",
                 AvecAssurance({"100000", std::string(400, '9'), "20"}, 1,
                               "-" + std::string(400, '9')),
                 EchecCalcul::HorsLimites, HorsLimites},
        // The insurance cancels the payment to the last digit.
        CasEchec{"TotalPaymentOfZero", AvecAssurance(PretType, 2, "-579.95971798309176"),
                 EchecCalcul::HorsLimites, HorsLimites},
        CasEchec{"PaymentUnderflowingToZero", {"0." + std::string(323, '0') + "5", "3.5", "20"},
                 EchecCalcul::HorsLimites, HorsLimites},
        // A payment of the other sign than the capital: no rate gives it.
        CasEchec{"PaymentOfTheOtherSign", AvecAssurance({"-100000", "3.5", "2", "mois"}, 2, "60000"),
                 EchecCalcul::HorsLimites, HorsLimites},
        // The duration alone is beyond range; at a zero rate the payment's limit would divide
        // zero by zero.
        CasEchec{"ZeroRateOverAnEndlessDuration", {"100000", "0", std::string(400, '9')},
                 EchecCalcul::HorsLimites, HorsLimites},
        // Every step ends, but the rate is beyond the range of a double once in percent a year.
        CasEchec{"RateBeyondRange",
                 AvecAssurance({"0." + std::string(295, '0') + "1", "3.5", "0.5", "mois"}, 2,
                               "10000000000"),
                 EchecCalcul::HorsLimites, HorsLimites},
        CasEchec{"InsuranceCancellingMoreThanThePayment",
                 AvecAssurance({"4198", "6.47", "115", "mois"}, 2, "-93.88"),
                 EchecCalcul::HorsLimites, HorsLimites}),
    [](const testing::TestParamInfo<CasEchec>& info) { return info.param.nom; });

struct CasOrdre
{
    const char* nom;
    Pret pret;
    EchecCalcul cause;
};

class OrdreEchecsTest : public testing::TestWithParam<CasOrdre>
{
};

TEST_P(OrdreEchecsTest, ReportsTheFirstCauseOfTwo)
{
    Calcul calcul(GetParam().pret);
    EXPECT_EQ(calcul.Lancer(), GetParam().cause);
    EXPECT_TRUE(calcul.resultats.ecritures.empty());
}

// One row for each pair of causes that can meet, the first of the pair being the one reported:
// a zero duration, a rate at or below -1200 %, a negative duration, a zero capital, and last
// anything out of range, which an overflow of the formulas must never mask.
const std::string Infini(400, '9');

INSTANTIATE_TEST_SUITE_P(
    Paires, OrdreEchecsTest,
    testing::Values(
        CasOrdre{"ZeroDurationBeforeRate", {"100000", "-1200", "0"}, EchecCalcul::DureeNulle},
        CasOrdre{"ZeroDurationBeforeZeroCapital", {"", "3.5", ""}, EchecCalcul::DureeNulle},
        CasOrdre{"ZeroDurationBeforeOutOfRange", {Infini, "3.5", "0"}, EchecCalcul::DureeNulle},
        CasOrdre{"RateBeforeNegativeDuration", {"100000", "-1200", "-20"},
                 EchecCalcul::TauxTropBas},
        CasOrdre{"CombinedRateBeforeNegativeDuration",
                 AvecAssurance({"100000", "-1000", "-20"}, 1, "-200"), EchecCalcul::TauxTropBas},
        CasOrdre{"RateBeforeZeroCapital", {"", "-1300", "20"}, EchecCalcul::TauxTropBas},
        CasOrdre{"RateBeforeOutOfRange", {"100000", "-1200", Infini}, EchecCalcul::TauxTropBas},
        CasOrdre{"NegativeDurationBeforeZeroCapital", {"", "3.5", "-20"},
                 EchecCalcul::DureeNegative},
        CasOrdre{"NegativeDurationBeforeOverflow", {"100000", "3.5", "-100000"},
                 EchecCalcul::DureeNegative},
        CasOrdre{"ZeroCapitalBeforeOverflow", {"0", "3.5", "100000"}, EchecCalcul::CapitalNul},
        CasOrdre{"ZeroCapitalBeforeInsuranceOutOfRange",
                 AvecAssurance({"0", "3.5", "20"}, 1, Infini), EchecCalcul::CapitalNul},
        // -700 % alone, and -600 % with the insurance, are above the limit.
        CasOrdre{"NegativeDurationAtARateAboveTheLimit",
                 AvecAssurance({"100000", "-700", "-20"}, 1, "100"), EchecCalcul::DureeNegative}),
    [](const testing::TestParamInfo<CasOrdre>& info) { return info.param.nom; });

TEST(Etapes, RefuseOnTheirOwnTheEntriesTheyCannotWorkWith)
{
    // The steps run one after the other as a caller may run them, without the run's check of
    // the entries first: the step that cannot work with its entries stops with the cause, and
    // none loops or divides by zero.
    struct Cas
    {
        Pret pret;
        std::size_t etape; // the index of the step that fails, 4 when none does
        EchecCalcul cause;
    };
    const std::string infini(400, '9');
    const Cas cas[] = {
        {PretType, 4, EchecCalcul::Aucun},
        {{"100000", "3.5", "0"}, 0, EchecCalcul::DureeNulle},
        {{"100000", "-1200", "20"}, 0, EchecCalcul::TauxTropBas},
        {{"100000", "3.5", "100000"}, 0, EchecCalcul::HorsLimites},
        {{"100000", "-1199", "20"}, 0, EchecCalcul::HorsLimites},
        {{infini, "3.5", "20"}, 0, EchecCalcul::HorsLimites},
        {AvecAssurance({"100000", "-1100", "20"}, 1, "-100"), 1, EchecCalcul::TauxTropBas},
        {AvecAssurance({"100000", "-1100", "20"}, 1, "-500"), 1, EchecCalcul::TauxTropBas},
        {AvecAssurance(PretType, 1, infini), 1, EchecCalcul::HorsLimites},
        {AvecAssurance(PretType, 1, "-1199"), 1, EchecCalcul::HorsLimites},
        {{"100000", "7", "-30"}, 2, EchecCalcul::DureeNegative},
        {{"", "3.5", "20"}, 2, EchecCalcul::CapitalNul},
    };
    const auto etapes = {&FeuilleCalcul::CalculMensHA, &FeuilleCalcul::CalculAssurance,
                         &FeuilleCalcul::CalculTEG, &FeuilleCalcul::CalculInterets};
    for (const Cas& c : cas) {
        Calcul calcul(c.pret);
        std::size_t etape = 0;
        for (const auto calculer : etapes) {
            (calcul.feuille.*calculer)();
            if (calcul.feuille.Echec() != EchecCalcul::Aucun) {
                break;
            }
            ++etape;
        }
        EXPECT_EQ(etape, c.etape) << c.pret.capital << " at " << c.pret.taux << " + "
                                  << c.pret.assurance << " over " << c.pret.duree;
        EXPECT_EQ(calcul.feuille.Echec(), c.cause) << c.pret.capital << " at " << c.pret.taux
                                                   << " + " << c.pret.assurance;
    }
}

TEST(Etapes, ForgetTheCauseOfAnEarlierFailure)
{
    // The insurance at -1300 % fails; each step run next, on entries it can work with, succeeds
    // and says so.
    const auto etapes = {&FeuilleCalcul::CalculMensHA, &FeuilleCalcul::CalculAssurance,
                         &FeuilleCalcul::CalculTEG, &FeuilleCalcul::CalculInterets};
    int rang = 0;
    for (const auto calculer : etapes) {
        Calcul calcul(AvecAssurance(PretType, 1, "-1300"));
        calcul.feuille.CalculMensHA();
        calcul.feuille.CalculAssurance();
        ASSERT_EQ(calcul.feuille.Echec(), EchecCalcul::TauxTropBas);
        calcul.saisies.option = 2;
        (calcul.feuille.*calculer)();
        EXPECT_EQ(calcul.feuille.Echec(), EchecCalcul::Aucun) << "step " << rang;
        ++rang;
    }
}

TEST(CalculResultats, LeavesTheFieldsOfAnEarlierRunAloneWhenItFails)
{
    Calcul calcul(PretType);
    ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
    calcul.resultats.ecritures.clear();
    calcul.feuille.SaisirDuree("0");
    EXPECT_EQ(calcul.Lancer(), EchecCalcul::DureeNulle);
    EXPECT_TRUE(calcul.resultats.ecritures.empty());
    // A failure is not sticky: the next sound entry calculates again.
    calcul.feuille.SaisirDuree("20");
    EXPECT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
    EXPECT_EQ(calcul.resultats.ecritures.size(), 6u);
}

} // namespace
} // namespace tavrune
