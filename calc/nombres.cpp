// SPDX-License-Identifier: GPL-3.0-or-later
#include "nombres.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace tavrune {

namespace {

/** Returns the length in bytes of the blank that starts texte at i, 0 when none does. */
std::size_t LongueurBlanc(std::string_view texte, std::size_t i)
{
    switch (texte[i]) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case '\v':
    case '\f':
        return 1;
    default:
        break;
    }
    // A capital copied from a French document carries its thousands separators as no-break
    // spaces (U+00A0, U+202F) or thin spaces (U+2009); they group digits just as a blank does.
    constexpr std::array<std::string_view, 3> blancsUnicode{"\u00A0", "\u202F", "\u2009"};
    for (const std::string_view blanc : blancsUnicode) {
        if (texte.substr(i).starts_with(blanc)) {
            return blanc.size();
        }
    }
    return 0;
}

bool EstChiffre(char c) { return c >= '0' && c <= '9'; }

bool EstPosition(char c) { return c == '0' || c == '#'; }

/** Returns the digits of the magnitude of valeur, a finite number, rounded to nbDecimales
 * decimals: the integer ones, at least one, then the decimals, with no sign and no separator.
 * The rounding works on the exact decimal value of the double, a tie away from zero. */
std::string ChiffresArrondis(double valeur, std::size_t nbDecimales)
{
    // The exact decimal expansion of a double has as many decimals as its last bit lies places
    // below the units, at most 1074; one more than shown is enough to round it.
    int exposant = 0;
    std::frexp(valeur, &exposant);
    const int decimalesExactes =
        std::clamp(std::numeric_limits<double>::digits - exposant, 0, 1074);
    const int precision = std::max(decimalesExactes, static_cast<int>(nbDecimales) + 1);
    // Room for the 309 integer digits of the largest double, the full stop and the decimals.
    std::string tampon(static_cast<std::size_t>(precision) + 320, '\0');
    const auto resultat = std::to_chars(tampon.data(), tampon.data() + tampon.size(),
                                        std::fabs(valeur), std::chars_format::fixed, precision);
    const std::string_view exact(tampon.data(),
                                 static_cast<std::size_t>(resultat.ptr - tampon.data()));
    const std::size_t virgule = exact.find('.');

    // Digits kept, integer ones then decimals, rounded away from zero when the first digit left
    // out is 5 or more: the expansion is exact, so that is a half or more, ties included.
    std::string chiffres =
        std::string(exact.substr(0, virgule)) + std::string(exact.substr(virgule + 1, nbDecimales));
    if (exact[virgule + 1 + nbDecimales] >= '5') {
        auto c = chiffres.rbegin();
        for (; c != chiffres.rend() && *c == '9'; ++c) {
            *c = '0';
        }
        if (c == chiffres.rend()) {
            chiffres.insert(chiffres.begin(), '1');
        } else {
            ++*c;
        }
    }
    return chiffres;
}

/** Returns the integer digits entier, without leading zeros and possibly none, laid out by the
 * integer part of a pattern: its literals between the digits they stand between, the leftmost
 * position taking every digit beyond the others. */
std::string GrouperEntier(std::string_view motifEntier, std::string_view entier)
{
    // The integer part is laid out from the units leftwards. A position shows a digit while the
    // value has one there or a "0" position lies at or beyond it.
    std::size_t nbPositions = 0;
    std::size_t affichees = entier.size();
    for (auto c = motifEntier.rbegin(); c != motifEntier.rend(); ++c) {
        if (EstPosition(*c)) {
            ++nbPositions;
            if (*c == '0') {
                affichees = std::max(affichees, nbPositions);
            }
        }
    }
    // Built from the right by prepending, byte by byte, which keeps a multi-byte literal whole.
    std::string texte;
    std::size_t rang = 0;
    for (auto c = motifEntier.rbegin(); c != motifEntier.rend() && rang < affichees; ++c) {
        if (!EstPosition(*c)) {
            texte.insert(texte.begin(), *c);
            continue;
        }
        const bool derniere = rang + 1 == nbPositions;
        do {
            texte.insert(texte.begin(),
                         rang < entier.size() ? entier[entier.size() - 1 - rang] : '0');
            ++rang;
        } while (derniere && rang < entier.size());
    }
    if (nbPositions == 0) {
        texte.insert(0, entier);
    }
    return texte;
}

} // namespace

double LireNombre(std::string_view texte)
{
    bool negatif = false;
    bool signeLu = false;
    bool pointLu = false;
    std::string entiers;
    std::string decimales;
    for (std::size_t i = 0; i < texte.size();) {
        if (const std::size_t blanc = LongueurBlanc(texte, i)) {
            i += blanc;
            continue;
        }
        const char c = texte[i];
        const bool debut = !signeLu && !pointLu && entiers.empty();
        if (debut && (c == '+' || c == '-')) {
            negatif = c == '-';
            signeLu = true;
        } else if (EstChiffre(c)) {
            (pointLu ? decimales : entiers) += c;
        } else if ((c == '.' || c == ',') && !pointLu) {
            // A French reader types the decimal comma, an English one the full stop; a number
            // has one of them at most, and a second separator of either kind ends it.
            pointLu = true;
        } else {
            break;
        }
        ++i;
    }
    if (entiers.empty() && decimales.empty()) {
        return 0;
    }

    // The run of digits is handed over alone, so that from_chars rounds it correctly and never
    // sees a sign, an exponent or a word such as "inf".
    const std::string chiffres = (entiers.empty() ? "0" : entiers) + "." + decimales + "0";
    double valeur = 0;
    const auto [fin, erreur] = std::from_chars(chiffres.data(), chiffres.data() + chiffres.size(),
                                               valeur, std::chars_format::fixed);
    if (erreur == std::errc::result_out_of_range) {
        const bool entierNonNul =
            std::any_of(entiers.begin(), entiers.end(), [](char c) { return c != '0'; });
        valeur = entierNonNul ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negatif ? -valeur : valeur;
}

std::string FormaterMotif(double valeur, std::string_view motif, std::string_view separateur)
{
    if (!std::isfinite(valeur)) {
        return {};
    }
    const std::size_t point = motif.find('.');
    const std::string_view motifEntier = motif.substr(0, point);
    const std::string_view motifFraction =
        point == std::string_view::npos ? std::string_view{} : motif.substr(point + 1);
    const auto nbDecimales = static_cast<std::size_t>(
        std::count_if(motifFraction.begin(), motifFraction.end(), EstPosition));

    const std::string chiffres = ChiffresArrondis(valeur, nbDecimales);
    const std::string fraction = chiffres.substr(chiffres.size() - nbDecimales);
    std::string entier = chiffres.substr(0, chiffres.size() - nbDecimales);
    entier.erase(0, entier.find_first_not_of('0'));
    const bool zero = entier.empty() && fraction.find_first_not_of('0') == std::string::npos;

    std::string texte = GrouperEntier(motifEntier, entier);
    if (valeur < 0 && !zero) {
        texte.insert(texte.begin(), '-');
    }
    if (point != std::string_view::npos) {
        texte += separateur;
        std::size_t decimale = 0;
        for (const char c : motifFraction) {
            texte += EstPosition(c) ? fraction[decimale++] : c;
        }
    }
    return texte;
}

} // namespace tavrune
