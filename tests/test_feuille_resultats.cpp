// SPDX-License-Identifier: GPL-3.0-or-later
// Whole runs of the worksheet without a window, through a scripted entry side and a recording
// result side: each result written in the order of the fields, with its text worked out by hand,
// in both insurance modes and over unusual loans; the separator it was given, and the same texts
// when it runs twice.

#include "feuille_calcul.h"

#include "feuille_essais.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tavrune {
namespace {

using test::AvecAssurance;
using test::Calcul;
using test::Pret;
using test::PretType;
using test::PretTypeAssure;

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
        CasResultats{"FixedInsurance", PretTypeAssure(2), test::TextesTypeMontant},
        CasResultats{"InsuranceRate", PretTypeAssure(1), test::TextesTypeTaux},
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
                     AvecAssurance({"100000", "3,5", "20"}, 1, "0,36"), test::TextesTypeTaux},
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
        CasResultats{
            "EstimateStuckAtZero",
            AvecAssurance({"164093996642", "0", "1.763", "mois"}, 2, "0.00002164035317763285"),
            {"93 076 572 116,846", "0,000", "0,000", "93 076 572 116,846", "0,000", "0,0000"}},
        // Every payment changes sign with the capital, so the rate is the positive loan's.
        CasResultats{"NegativeCapital",
                     {"-100000", "3.5", "20"},
                     {"-579,960", "-39 190,332", "0,000", "-579,960", "-39 190,332", "3,5000"}}),
    [](const testing::TestParamInfo<CasResultats>& info) { return info.param.nom; });

TEST(CalculResultats, ShowsTheSeparatorItWasGiven)
{
    Calcul calcul(PretTypeAssure(2), ".");
    ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
    std::vector<std::string> textes = test::TextesTypeMontant;
    for (std::string& texte : textes) {
        std::replace(texte.begin(), texte.end(), ',', '.');
    }
    EXPECT_EQ(calcul.resultats.Textes(), textes);
}

TEST(CalculResultats, WritesTheSameTextsWhenRunTwice)
{
    Calcul calcul(PretTypeAssure(1));
    ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
    const std::vector<std::string> premiers = calcul.resultats.Textes();
    calcul.resultats.ecritures.clear();
    ASSERT_EQ(calcul.Lancer(), EchecCalcul::Aucun);
    EXPECT_EQ(calcul.resultats.Textes(), premiers);
}

} // namespace
} // namespace tavrune
