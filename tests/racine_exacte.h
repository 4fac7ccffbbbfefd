// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The payment of an annuity loan and the rate that gives a payment, worked out in long double
// on their own, so that the worksheet's figures can be held against them.

#include <cmath>

namespace tavrune::test {

/** The payment of an annuity loan at monthly rate r, in long double, written with expm1 and
 * log1p so that no digit cancels near a zero rate; 0, its limit, at or below −100 % a month. */
inline long double PaiementExact(long double capital, long double r, long double nbMois)
{
    if (r == 0) {
        return capital / nbMois;
    }
    if (r <= -1) {
        return 0;
    }
    return capital * r / -std::expm1(-nbMois * std::log1p(r));
}

/** Returns the monthly rate above −100 % at which the payment is mensualite, for a positive
 * number of months and a payment of the capital's sign, by bisection in long double. The size
 * of the payment rises with the rate on (−1, +∞) for either sign of capital. */
inline long double RacineExacte(long double capital, long double nbMois, long double mensualite)
{
    const auto courte = [&](long double r) {
        return std::fabs(PaiementExact(capital, r, nbMois)) < std::fabs(mensualite);
    };
    long double bas = -1;
    long double haut = 1;
    while (courte(haut)) {
        bas = haut;
        haut *= 2;
    }
    // Enough halvings to reach the last bit of a root as small as 1e-20 a month.
    for (int i = 0; i < 160; ++i) {
        const long double milieu = (bas + haut) / 2;
        (courte(milieu) ? bas : haut) = milieu;
    }
    return bas;
}

} // namespace tavrune::test
