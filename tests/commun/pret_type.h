// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The loan that the worksheet's and the window's tests type: 100 000 at 3,5 % a year over 20
// years, insured for 30 a month or at 0,36 % a year, with its result texts in a French locale
// worked out by hand from the annuity formula: 579,960 a month before insurance, 39 190,332 of
// interest over the 240 months; 18,669 of insurance a month at the rate.

#include "fenetres_factices.h"

#include <string>
#include <vector>

namespace tavrune::test {

inline const Pret PretType{"100000", "3.5", "20"};

/** The insurance texts typed in the type loan's two modes. */
inline const std::string AssuranceMontantType = "30";
inline const std::string AssuranceTauxType = "0.36";

/** The type loan's results, in the order of the fields, with 30 a month of insurance. */
inline const std::vector<std::string> TextesTypeMontant{"579,960", "39 190,332", "30,000",
                                                        "609,960", "46 390,332", "4,0754"};
/** The same with insurance at 0,36 % a year. */
inline const std::vector<std::string> TextesTypeTaux{"579,960", "39 190,332", "18,669",
                                                     "598,629", "43 670,898", "3,8600"};

/** Returns the type loan insured in mode option (1: at a rate, 2: by the month). */
inline Pret PretTypeAssure(int option)
{
    Pret pret = PretType;
    pret.option = option;
    pret.assurance = option == 1 ? AssuranceTauxType : AssuranceMontantType;
    return pret;
}

} // namespace tavrune::test
