// SPDX-License-Identifier: GPL-3.0-or-later
// Any double, shaped by the three patterns, gives a text of the pattern's shape that reads back
// as the value to half a last decimal; a value that is not finite gives the empty text.

#include "nombres.h"
#include "verification.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    if (taille < sizeof(double) + 1) {
        return 0;
    }
    double valeur = 0;
    std::memcpy(&valeur, donnees, sizeof valeur);
    constexpr const char* motifs[] = {"### ### ### ##0.000", "#### ### ### ##0.000", "###0.0000"};
    constexpr const char* separateurs[] = {",", ".", "\u066B"};
    const std::uint8_t choix = donnees[sizeof valeur];
    const char* motif = motifs[choix % 3];
    const char* separateur = separateurs[(choix / 3) % 3];
    const std::string texte = tavrune::FormaterMotif(valeur, motif, separateur);
    if (!tavrune::verification::TexteConforme(texte, valeur, motif, separateur)) {
        std::abort();
    }
    return 0;
}
