// SPDX-License-Identifier: GPL-3.0-or-later
#include "nombres.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tavrune {
namespace {

struct CasLecture
{
    std::string texte;
    double attendu;
};

class LireNombreTest : public testing::TestWithParam<CasLecture>
{
};

TEST_P(LireNombreTest, ReadsTheNumberTheTextBeginsWith)
{
    const double lu = LireNombre(GetParam().texte);
    EXPECT_EQ(lu, GetParam().attendu) << "«" << GetParam().texte << "»";
    EXPECT_EQ(std::signbit(lu), std::signbit(GetParam().attendu)) << "«" << GetParam().texte << "»";
}

INSTANTIATE_TEST_SUITE_P(
    Textes, LireNombreTest,
    testing::Values(
        CasLecture{"150 000", 150000}, CasLecture{" 20 ", 20},
        CasLecture{"150.000", 150}, CasLecture{"12abc", 12}, CasLecture{"1.5.2", 1.5},
        CasLecture{"-5", -5}, CasLecture{".5", 0.5}, CasLecture{"", 0}, CasLecture{"abc", 0},
        CasLecture{"€100", 0}, CasLecture{"+3.25", 3.25}, CasLecture{"5.", 5},
        CasLecture{"-.5", -0.5}, CasLecture{"- 1 2", -12}, CasLecture{"1\t0\n0", 100},
        CasLecture{"1 . 5", 1.5}, CasLecture{"+-5", 0}, CasLecture{"--5", 0}, CasLecture{".", 0},
        CasLecture{"-", 0}, CasLecture{"5-3", 5}, CasLecture{"00012.50", 12.5},
        // Copied from a French document: no-break, narrow no-break and thin spaces group digits.
        CasLecture{"150\u00A0000", 150000}, CasLecture{"1\u202F250\u2009000", 1250000},
        // No exponent, no prefix, no words: a parser handed the raw text would take these.
        CasLecture{"1e5", 1}, CasLecture{"0x10", 0}, CasLecture{"inf", 0}, CasLecture{"nan", 0},
        CasLecture{"-0", -0.0}, CasLecture{"0.1", 0.1},
        // The decimal comma reads like the full stop; a second separator of either kind ends
        // the number, so a thousands separator is never taken for one.
        CasLecture{"3,5", 3.5}, CasLecture{"0,36", 0.36}, CasLecture{"150000,50", 150000.5},
        CasLecture{"20,5", 20.5}, CasLecture{"-,5", -0.5}, CasLecture{"150,000", 150},
        CasLecture{"100.000,00", 100}, CasLecture{"1.5,2", 1.5}, CasLecture{"1,5.2", 1.5},
        CasLecture{"1,5,2", 1.5}, CasLecture{",", 0},
        // Correctly rounded: the nearest double, not a sum of digits.
        CasLecture{"0.30000000000000004", 0.30000000000000004},
        CasLecture{"9007199254740993", 9007199254740992.0},
        CasLecture{std::string(400, '9'), std::numeric_limits<double>::infinity()},
        CasLecture{"-" + std::string(400, '9'), -std::numeric_limits<double>::infinity()},
        CasLecture{"0." + std::string(400, '0') + "1", 0}));

struct CasMotif
{
    double valeur;
    std::string motif;
    std::string attendu;
};

class FormaterMotifTest : public testing::TestWithParam<CasMotif>
{
};

TEST_P(FormaterMotifTest, ShapesTheValueByThePattern)
{
    const CasMotif& cas = GetParam();
    EXPECT_EQ(FormaterMotif(cas.valeur, cas.motif, ","), cas.attendu)
        << cas.valeur << " by " << cas.motif;
}

TEST_P(FormaterMotifTest, ShowsTheDecimalSeparatorItIsGiven)
{
    const CasMotif& cas = GetParam();
    std::string attendu = cas.attendu;
    for (char& c : attendu) {
        if (c == ',') {
            c = '.';
        }
    }
    EXPECT_EQ(FormaterMotif(cas.valeur, cas.motif, "."), attendu);
}

constexpr const char* Montant = "### ### ### ##0.000";
constexpr const char* CoutTotal = "#### ### ### ##0.000";
constexpr const char* Taux = "###0.0000";

INSTANTIATE_TEST_SUITE_P(
    Motifs, FormaterMotifTest,
    testing::Values(
        CasMotif{579.959717983, Montant, "579,960"}, CasMotif{39190.332, Montant, "39 190,332"},
        CasMotif{0, Montant, "0,000"}, CasMotif{0.0058, Montant, "0,006"},
        CasMotif{1010, Montant, "1 010,000"}, CasMotif{1234567.5, Montant, "1 234 567,500"},
        CasMotif{999999999999.9996, Montant, "1000 000 000 000,000"},
        CasMotif{999.9996, Montant, "1 000,000"}, CasMotif{12345678901.25, Montant,
                                                           "12 345 678 901,250"},
        CasMotif{46390.332, CoutTotal, "46 390,332"},
        CasMotif{1234567890123.5, CoutTotal, "1234 567 890 123,500"},
        CasMotif{3.4999999, Taux, "3,5000"}, CasMotif{4.07538, Taux, "4,0754"},
        CasMotif{0.00004, Taux, "0,0000"}, CasMotif{1234.5, Taux, "1234,5000"},
        // Digits beyond the pattern's positions are all shown, in front of the leftmost one.
        CasMotif{12345.5, Taux, "12345,5000"},
        CasMotif{1234567890123456.0, Montant, "1234567 890 123 456,000"},
        // Ties, exact in binary, go away from zero; anything else to the nearest.
        CasMotif{0.0625, Montant, "0,063"}, CasMotif{-0.0625, Montant, "-0,063"},
        CasMotif{0.00005, Taux, "0,0001"}, CasMotif{1.0005, Montant, "1,000"},
        CasMotif{2.0004999999, Montant, "2,000"},
        // A negative value is signed before its first digit, unless it rounds to zero.
        CasMotif{-288.293051, Montant, "-288,293"}, CasMotif{-39190.332, Montant, "-39 190,332"},
        CasMotif{-0.0004, Montant, "0,000"}, CasMotif{-0.0, Taux, "0,0000"},
        CasMotif{0x1p100, "0", "1267650600228229401496703205376"},
        CasMotif{5e-324, Montant, "0,000"}, CasMotif{2.5, "0", "3"}, CasMotif{-2.5, "#", "-3"},
        CasMotif{0.5, "#.0", ",5"}));

TEST(FormaterMotif, GivesTheEmptyTextForAValueThatIsNotFinite)
{
    for (const double valeur : {std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(FormaterMotif(valeur, Montant, ","), "") << valeur;
    }
}

TEST(FormaterMotif, KeepsAMultiByteSeparatorWhole)
{
    EXPECT_EQ(FormaterMotif(1234.5, Montant, "\u066B"), "1 234\u066B500");
}

} // namespace
} // namespace tavrune
