// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every display text must look like, checked by the fuzzers and the random drive of the
// windows.

#include "feuille_calcul.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace tavrune::verification {

/** Returns the sizes of the digit groups of a pattern's integer part, from the left. */
inline std::vector<std::size_t> GroupesMotif(std::string_view motif)
{
    std::vector<std::size_t> groupes{0};
    for (const char c : motif.substr(0, motif.find('.'))) {
        if (c == ' ') {
            groupes.push_back(0);
        } else {
            ++groupes.back();
        }
    }
    return groupes;
}

/** Returns whether texte is valeur shaped by motif: an optional "-", digits grouped as the
 * pattern groups them (extra digits in the leftmost group), no leading zero, the separator, as
 * many decimals as the pattern has, and a value within half a last decimal of valeur. */
inline bool TexteConforme(const std::string& texte, double valeur, std::string_view motif,
                          std::string_view separateur)
{
    if (!std::isfinite(valeur)) {
        return texte.empty();
    }
    const std::size_t point = motif.find('.');
    const std::size_t decimales = point == std::string_view::npos ? 0 : motif.size() - point - 1;
    const std::size_t fin = texte.rfind(separateur);
    if (fin == std::string::npos || texte.size() - fin - separateur.size() != decimales) {
        return false;
    }
    std::string_view entier(texte.data(), fin);
    const bool negatif = entier.starts_with('-');
    if (negatif) {
        entier.remove_prefix(1);
    }
    std::vector<std::string_view> groupes;
    for (std::size_t debut = 0;;) {
        const std::size_t blanc = entier.find(' ', debut);
        groupes.push_back(entier.substr(debut, blanc - debut));
        if (blanc == std::string_view::npos) {
            break;
        }
        debut = blanc + 1;
    }
    const std::vector<std::size_t> attendus = GroupesMotif(motif);
    if (groupes.size() > attendus.size()) {
        return false;
    }
    for (std::size_t i = 0; i < groupes.size(); ++i) {
        const std::size_t taille = attendus[attendus.size() - groupes.size() + i];
        const bool premier = i == 0;
        const bool debordement = premier && groupes.size() == attendus.size();
        if (groupes[i].empty() || (!premier && groupes[i].size() != taille) ||
            (premier && !debordement && groupes[i].size() > taille) ||
            groupes[i].find_first_not_of("0123456789") != std::string_view::npos) {
            return false;
        }
    }
    // No leading zero: a "0" leads only when it is the whole integer part.
    if (groupes[0][0] == '0' && (groupes.size() > 1 || groupes[0].size() > 1)) {
        return false;
    }
    const std::string fraction = texte.substr(fin + separateur.size());
    if (fraction.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }

    std::string nombre;
    for (const std::string_view groupe : groupes) {
        nombre += groupe;
    }
    nombre += "." + fraction;
    // from_chars, which no locale changes, where strtod would take a French locale's comma.
    double relu = 0;
    std::from_chars(nombre.data(), nombre.data() + nombre.size(), relu);
    if (negatif && relu == 0) {
        return false;
    }
    const double ecart = std::fabs((negatif ? -relu : relu) - valeur);
    return ecart <= 0.5 * std::pow(10.0, -static_cast<double>(decimales)) * (1 + 1e-9) +
                        std::fabs(valeur) * 0x1p-50;
}

/** Returns the index of the first of the result texts, in the order of Resultats, that is not
 * its value shaped by its pattern; NbResultats when every one is. */
inline std::size_t PremierResultatNonConforme(const FeuilleCalcul& feuille,
                                              const std::array<std::string, NbResultats>& textes,
                                              std::string_view separateur)
{
    for (std::size_t i = 0; i < NbResultats; ++i) {
        const double valeur = Resultats[i].valeur(feuille);
        if (!std::isfinite(valeur) ||
            !TexteConforme(textes[i], valeur, Resultats[i].motif, separateur)) {
            return i;
        }
    }
    return NbResultats;
}

} // namespace tavrune::verification
