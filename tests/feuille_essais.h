// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the worksheet's suites share: the worksheet with its scripted entries and the type loan,
// from tests/commun, and a loan given its insurance in one mode.

#include "fenetres_factices.h"
#include "pret_type.h"

#include <string>
#include <utility>

namespace tavrune::test {

/** Returns pret insured in mode option (1: at a rate, 2: by the month) by the text assurance. */
inline Pret AvecAssurance(Pret pret, int option, std::string assurance)
{
    pret.option = option;
    pret.assurance = std::move(assurance);
    return pret;
}

} // namespace tavrune::test
