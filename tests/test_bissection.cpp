// SPDX-License-Identifier: GPL-3.0-or-later
// The halving that finishes the effective rate: it ends on two neighbouring doubles across the
// whole range of doubles, and it ends too, on any machine, where the midpoints never meet either
// end, as those of the x87 unit's wider registers do when compared before being stored.

#include "bissection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace tavrune {
namespace {

constexpr double Max = std::numeric_limits<double>::max();

/** Hands on the midpoints of milieu, and throws once it has been asked for far more of them
 * than any halving needs, so that a halving that would never end fails instead. */
template <class Milieu> struct MilieuCompte
{
    Milieu milieu;
    int* appels;
    auto operator()(double a, double b) const
    {
        if (++*appels > 1'000'000) {
            throw std::runtime_error("the halving does not end");
        }
        return milieu(a, b);
    }
};

TEST(ResserrerEncadrement, EndsOnNeighbouringDoublesAcrossTheWholeRange)
{
    // The widest bracket of all, down to the narrowest spacing and to the widest.
    const double racines[] = {std::numeric_limits<double>::denorm_min(),
                              -std::numeric_limits<double>::denorm_min(),
                              0x1p-1022,
                              1.0 / 3,
                              -0.75,
                              0x1p1000,
                              std::nextafter(Max, 0)};
    for (const double racine : racines) {
        double bas = -Max;
        double haut = Max;
        const int demis =
            ResserrerEncadrement(bas, haut, [racine](double x) { return x < racine ? -1 : 1; });
        EXPECT_LT(demis, DemisMax) << racine;
        EXPECT_EQ(haut, racine);
        EXPECT_EQ(bas, std::nextafter(racine, -Max)) << racine;
    }
}

// A midpoint worked out in a type wider than a double, where the machine has one (long double
// is the x87 unit's 80-bit format on x86, 128 bits on arm64 and s390x): between two neighbouring
// doubles it lies strictly inside, so that compared before being stored it never meets either
// end, and stored it becomes one of them.
struct MilieuLarge
{
    long double operator()(double a, double b) const
    {
        return (static_cast<long double>(a) + b) / 2;
    }
};

TEST(ResserrerEncadrement, EndsOnTheSameDoublesWithAMidpointWiderThanADouble)
{
    const auto excedent = [](double x) { return x * x - 2; };
    double basDouble = 0;
    double hautDouble = 2;
    const int demisDouble = ResserrerEncadrement(basDouble, hautDouble, excedent);
    ASSERT_EQ(hautDouble, std::nextafter(basDouble, 2.0));
    // √2, correctly rounded, is one of the two.
    EXPECT_LE(basDouble, std::sqrt(2.0));
    EXPECT_GE(hautDouble, std::sqrt(2.0));

    int appels = 0;
    double bas = 0;
    double haut = 2;
    int demis = 0;
    ASSERT_NO_THROW(
        demis = ResserrerEncadrement(bas, haut, excedent, MilieuCompte<MilieuLarge>{{}, &appels}));
    // As soon, and not at the count of halvings, which would hide a midpoint compared wide.
    EXPECT_EQ(demis, demisDouble);
    EXPECT_EQ(bas, basDouble);
    EXPECT_EQ(haut, hautDouble);
}

// A midpoint that is not a number, as an overflow in a wider one would give: the bracket stays.
struct MilieuNan
{
    double operator()(double, double) const { return std::numeric_limits<double>::quiet_NaN(); }
};

// A midpoint that moves the low end up by one double at a time: some 2^62 steps from 0 to 2,
// which only the count of halvings can cut short.
struct MilieuRampant
{
    double operator()(double a, double b) const { return std::nextafter(a, b); }
};

TEST(ResserrerEncadrement, KeepsABracketWhenItsMidpointsNeverMeetAnEnd)
{
    const auto excedent = [](double x) { return x - 1.5; };
    {
        int appels = 0;
        double bas = 0;
        double haut = 2;
        ASSERT_NO_THROW(
            ResserrerEncadrement(bas, haut, excedent, MilieuCompte<MilieuNan>{{}, &appels}));
        EXPECT_EQ(bas, 0);
        EXPECT_EQ(haut, 2);
    }
    {
        int appels = 0;
        double bas = 0;
        double haut = 2;
        int demis = 0;
        ASSERT_NO_THROW(demis = ResserrerEncadrement(bas, haut, excedent,
                                                     MilieuCompte<MilieuRampant>{{}, &appels}));
        EXPECT_EQ(demis, DemisMax);
        EXPECT_LT(excedent(bas), 0);
        EXPECT_EQ(haut, 2);
    }
}

} // namespace
} // namespace tavrune
