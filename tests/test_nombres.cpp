// SPDX-License-Identifier: GPL-3.0-or-later
// Entry texts read as numbers, and numbers shown by a pattern, held against texts and values
// written out by hand: blanks of every kind, both decimal separators, signs, words and numbers
// beyond a double; each pattern's positions and literals, with or without decimals, rounding and
// ties, signs, digits beyond the pattern up to the largest doubles, and the separator given.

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
        CasLecture{"150 000", 150000}, CasLecture{" 20 ", 20}, CasLecture{"150.000", 150},
        CasLecture{"12abc", 12}, CasLecture{"1.5.2", 1.5}, CasLecture{"-5", -5},
        CasLecture{".5", 0.5}, CasLecture{"", 0}, CasLecture{"abc", 0}, CasLecture{"€100", 0},
        CasLecture{"+3.25", 3.25}, CasLecture{"5.", 5}, CasLecture{"-.5", -0.5},
        CasLecture{"- 1 2", -12}, CasLecture{"1\t0\n0", 100}, CasLecture{"1 . 5", 1.5},
        CasLecture{"+-5", 0}, CasLecture{"--5", 0}, CasLecture{".", 0}, CasLecture{"-", 0},
        CasLecture{"5-3", 5}, CasLecture{"00012.50", 12.5},
        // A sign stands only in front of the number, never after its separator.
        CasLecture{".-5", 0}, CasLecture{",-5", 0}, CasLecture{"5.-3", 5}, CasLecture{"-.-5", 0},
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
        CasMotif{999.9996, Montant, "1 000,000"},
        CasMotif{12345678901.25, Montant, "12 345 678 901,250"},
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
        CasMotif{0.5, "#.0", ",5"},
        // Patterns without decimals show no separator; the expansion still needs the digit after
        // the units, although a double of 2^53 or more has none of its own.
        CasMotif{9007199254740992.0, "0", "9007199254740992"},
        CasMotif{2251799813685248.5, "0", "2251799813685249"},
        CasMotif{-2251799813685248.5, "# ##0", "-2251799813685 249"}, CasMotif{12.5, "", "13"},
        CasMotif{12.5, ".0", "12,5"},
        // Rounding from the exact expansion: the doubles just below a last half need up to 21
        // decimals to tell from it, the ties none beyond it.
        CasMotif{0x1.0624dd2f1a9fbp-11, Montant, "0,000"},
        CasMotif{0x1.0624dd2f1a9fcp-11, Montant, "0,001"},
        CasMotif{0x1.a36e2eb1c432cp-15, Taux, "0,0000"},
        CasMotif{0x1.a36e2eb1c432dp-15, Taux, "0,0001"}, CasMotif{0.03125, Taux, "0,0313"},
        CasMotif{-1.03125, Taux, "-1,0313"},
        CasMotif{1234567890.0625, Montant, "1 234 567 890,063"},
        // 0.0001 is 0.000100000000000000004792173602385929598312941379845142364501953125: at 56
        // decimals the next digit is a 4, which rounding to 57 decimals first would make a 5.
        CasMotif{0.0001, "0." + std::string(56, '0'),
                 "0,00010000000000000000479217360238592959831294137984514236"},
        // 26 and 309 integer digits, all exact: 1e25 is 10000000000000000905969664 in binary.
        CasMotif{1e25, Montant, "10000000000000000 905 969 664,000"},
        CasMotif{std::numeric_limits<double>::max(), Montant,
                 "17976931348623157081452742373170435679807056752584499659891747680315726078002853"
                 "87605895586327668781715404589535143824642343213268894641827684675467035375169860"
                 "49910576551282076245490090389328944075868508455133942304583236903222948165808559"
                 "332123348274797826204144723168738177180919299881250404026184 124 858 368,000"},
        CasMotif{-std::numeric_limits<double>::max(), "0.0",
                 "-1797693134862315708145274237317043567980705675258449965989174768031572607800285"
                 "38760589558632766878171540458953514382464234321326889464182768467546703537516986"
                 "04991057655128207624549009038932894407586850845513394230458323690322294816580855"
                 "9332123348274797826204144723168738177180919299881250404026184124858368,0"},
        // Literals anywhere, of several bytes too, and after the decimals.
        CasMotif{1234567.5, "#\u202F###\u202F##0.00", "1\u202F234\u202F567,50"},
        CasMotif{12.5, "0.0 %", "12,5 %"}, CasMotif{7, "00 h", "07 h"}));

TEST(LireNombre, SkipsEachBlankOnItsOwn)
{
    // Each blank alone, around the sign, the digits and the separator.
    const char* const blancs[] = {" ", "\t", "\n", "\r", "\v", "\f", "\u00A0", "\u202F", "\u2009"};
    for (const std::string blanc : blancs) {
        const std::string texte =
            blanc + "-" + blanc + "1" + blanc + "2" + blanc + "," + blanc + "5" + blanc;
        EXPECT_EQ(LireNombre(texte), -12.5)
            << "blank of " << blanc.size() << " bytes, first "
            << static_cast<int>(static_cast<unsigned char>(blanc[0]));
    }
    // Characters that share their first bytes with those blanks are none, and end the number.
    for (const char* voisin :
         {"\u00A1", "\u202E", "\u2008", "\u2029", "\xC2", "\xE2\x80", "\x08", "\x0E"}) {
        EXPECT_EQ(LireNombre(std::string("1") + voisin + "2"), 1) << voisin;
    }
}

TEST(FormaterMotif, GivesTheEmptyTextForAValueThatIsNotFinite)
{
    for (const double valeur :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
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
