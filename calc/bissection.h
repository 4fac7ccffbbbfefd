// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The halving of a bracket of a root down to two neighbouring doubles, bounded so that it ends
// whatever the arithmetic of the machine: the effective rate is finished with it.

#include <limits>
#include <numeric>

namespace tavrune {

/** The most halvings of a bracket. Each one halves its width, which starts at most at 2^1025
 * (from −2^1024 to 2^1024) and ends at no less than the spacing of the smallest doubles, 2^-1074:
 * 2099 halvings at most, a few more for the rounding of the midpoints. A halving past this count
 * could only come from a midpoint worked out wider than a double and compared before being
 * stored, as the x87 unit's 80-bit registers do: it would never meet either end, and the loop
 * would never end. */
inline constexpr int DemisMax = std::numeric_limits<double>::max_exponent + 1 -
                                std::numeric_limits<double>::min_exponent +
                                std::numeric_limits<double>::digits + 8;

/** The midpoint of two doubles, rounded once, without overflow. */
struct MilieuDouble
{
    double operator()(double a, double b) const { return std::midpoint(a, b); }
};

/** Narrows [bas, haut], where excedent is below 0 at bas and not at haut, by halving it: down to
 * two neighbouring doubles, where the midpoint is one of the ends, or after DemisMax halvings.
 * The midpoint is stored as a double before it is compared, so that a wider one cannot slip
 * between the ends; milieu is there so that a test can hand it such a midpoint. Returns the
 * count of halvings. */
template <class Excedent, class Milieu = MilieuDouble>
int ResserrerEncadrement(double& bas, double& haut, const Excedent& excedent,
                         const Milieu& milieu = {})
{
    int demis = 0;
    for (; demis < DemisMax; ++demis) {
        const double m = milieu(bas, haut);
        // Also false for a midpoint that is not a number or lies outside the bracket.
        if (!(bas < m && m < haut)) {
            break;
        }
        (excedent(m) < 0 ? bas : haut) = m;
    }
    return demis;
}

} // namespace tavrune
