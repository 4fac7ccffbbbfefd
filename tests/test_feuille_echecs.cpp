// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet's failures: every cause with its message and no field written; for each pair of
// causes that can meet, which one is reported; the steps' own refusals when they run without the
// calculation's first check, and their forgetting an earlier cause; and the fields of an earlier
// run left alone by a failed one.

#include "feuille_calcul.h"

#include "feuille_essais.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrune {
namespace {

using test::AvecAssurance;
using test::Calcul;
using test::Pret;
using test::PretType;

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
        CasEchec{
            "WordForDuration", {"100000", "3.5", "vingt"}, EchecCalcul::DureeNulle, DureeNulle},
        CasEchec{"ZeroDurationAtZeroRate", {"100000", "", ""}, EchecCalcul::DureeNulle, DureeNulle},
        CasEchec{"NegativeDuration",
                 {"100000", "3.5", "-20"},
                 EchecCalcul::DureeNegative,
                 DureeNegative},
        // Over these the loop would repeat the same passes for ever.
        CasEchec{"CyclingNegativeDuration",
                 {"100000", "7", "-30"},
                 EchecCalcul::DureeNegative,
                 DureeNegative},
        CasEchec{"EmptyCapital", {"", "3.5", "20"}, EchecCalcul::CapitalNul, CapitalNul},
        CasEchec{"EmptyCapitalAtZeroRate", {"", "", "20"}, EchecCalcul::CapitalNul, CapitalNul},
        CasEchec{
            "RateOfMinus1200", {"100000", "-1200", "20"}, EchecCalcul::TauxTropBas, TauxTropBas},
        CasEchec{"RateBelowMinus1200",
                 {"100000", "-5000", "0.5", "mois"},
                 EchecCalcul::TauxTropBas,
                 TauxTropBas},
        CasEchec{"CombinedRateOfMinus1200", AvecAssurance({"100000", "-1100", "20"}, 1, "-100"),
                 EchecCalcul::TauxTropBas, TauxTropBas},
        CasEchec{
            "PowerBeyondRange", {"100000", "3.5", "100000"}, EchecCalcul::HorsLimites, HorsLimites},
        CasEchec{
            "PowerDownToZero", {"100000", "-1199", "20"}, EchecCalcul::HorsLimites, HorsLimites},
        // The power underflows to exactly 0; 1 / 0 would give a payment of 0, and the insurance
        // a total payment that some negative rate repays.
        CasEchec{"PowerDownToZeroWithInsurance", AvecAssurance({"100000", "-1199", "20"}, 2, "30"),
                 EchecCalcul::HorsLimites, HorsLimites},
        CasEchec{"InsuranceRateBeyondRange", AvecAssurance(PretType, 1, std::string(400, '9')),
                 EchecCalcul::HorsLimites, HorsLimites},
        CasEchec{"CapitalBeyondRange",
                 {std::string(400, '9'), "3.5", "20"},
                 EchecCalcul::HorsLimites,
                 HorsLimites},
        CasEchec{"InsuranceBeyondRange", AvecAssurance(PretType, 2, std::string(400, '9')),
                 EchecCalcul::HorsLimites, HorsLimites},
        CasEchec{
            "RatesCancellingAtInfinity",
            AvecAssurance({"100000", std::string(400, '9'), "20"}, 1, "-" + std::string(400, '9')),
            EchecCalcul::HorsLimites, HorsLimites},
        // The insurance cancels the payment to the last digit.
        CasEchec{"TotalPaymentOfZero", AvecAssurance(PretType, 2, "-579.95971798309176"),
                 EchecCalcul::HorsLimites, HorsLimites},
        CasEchec{"PaymentUnderflowingToZero",
                 {"0." + std::string(323, '0') + "5", "3.5", "20"},
                 EchecCalcul::HorsLimites,
                 HorsLimites},
        // A payment of the other sign than the capital: no rate gives it.
        CasEchec{"PaymentOfTheOtherSign",
                 AvecAssurance({"-100000", "3.5", "2", "mois"}, 2, "60000"),
                 EchecCalcul::HorsLimites, HorsLimites},
        // The duration alone is beyond range; at a zero rate the payment's limit would divide
        // zero by zero.
        CasEchec{"ZeroRateOverAnEndlessDuration",
                 {"100000", "0", std::string(400, '9')},
                 EchecCalcul::HorsLimites,
                 HorsLimites},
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
        CasOrdre{
            "RateBeforeNegativeDuration", {"100000", "-1200", "-20"}, EchecCalcul::TauxTropBas},
        CasOrdre{"CombinedRateBeforeNegativeDuration",
                 AvecAssurance({"100000", "-1000", "-20"}, 1, "-200"), EchecCalcul::TauxTropBas},
        CasOrdre{"RateBeforeZeroCapital", {"", "-1300", "20"}, EchecCalcul::TauxTropBas},
        CasOrdre{"RateBeforeOutOfRange", {"100000", "-1200", Infini}, EchecCalcul::TauxTropBas},
        CasOrdre{
            "NegativeDurationBeforeZeroCapital", {"", "3.5", "-20"}, EchecCalcul::DureeNegative},
        CasOrdre{"NegativeDurationBeforeOverflow",
                 {"100000", "3.5", "-100000"},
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
        EXPECT_EQ(calcul.feuille.Echec(), c.cause)
            << c.pret.capital << " at " << c.pret.taux << " + " << c.pret.assurance;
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
    const std::vector<std::string> premiers = calcul.resultats.Textes();
    calcul.resultats.ecritures.clear();
    calcul.feuille.SaisirDuree("0");
    EXPECT_EQ(calcul.Lancer(), EchecCalcul::DureeNulle);
    EXPECT_TRUE(calcul.resultats.ecritures.empty());
    // A failure is not sticky: the next sound entry calculates again.
    calcul.feuille.SaisirDuree("20");
    EXPECT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
    EXPECT_EQ(calcul.resultats.Textes(), premiers);
}

} // namespace
} // namespace tavrune
