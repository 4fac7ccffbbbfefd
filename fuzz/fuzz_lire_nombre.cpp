// SPDX-License-Identifier: GPL-3.0-or-later
// Any text reads as some number, never NaN, and blanks change nothing wherever they stand.

#include "nombres.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const std::string texte(reinterpret_cast<const char*>(donnees), taille);
    const double lu = tavrune::LireNombre(texte);
    if (std::isnan(lu)) {
        std::abort();
    }
    // A blank inserted at any place, and text appended after a character that ends a number.
    // Between two characters, not inside the bytes of a UTF-8 one such as a no-break space.
    std::size_t place = taille == 0 ? 0 : donnees[0] % (taille + 1);
    while (place < taille && (donnees[place] & 0xC0) == 0x80) {
        ++place;
    }
    const std::string avecBlanc = texte.substr(0, place) + " " + texte.substr(place);
    if (tavrune::LireNombre(avecBlanc) != lu || tavrune::LireNombre(texte + "x9") != lu) {
        std::abort();
    }
    return 0;
}
