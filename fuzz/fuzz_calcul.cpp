// SPDX-License-Identifier: GPL-3.0-or-later
// A whole calculation from any entries: it fails with a cause and writes nothing, or writes
// every result text in order, each of its pattern's shape; the iteration keeps to its pass cap.
// Input: the capital, rate, duration, unit, insurance button and the two insurance texts, one
// to a line.

#include "fenetres_factices.h"
#include "feuille_calcul.h"
#include "verification.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const std::string entree(reinterpret_cast<const char*>(donnees), taille);
    std::vector<std::string> lignes;
    for (std::size_t debut = 0; lignes.size() < 7;) {
        const std::size_t fin = entree.find('\n', debut);
        lignes.push_back(debut <= entree.size() ? entree.substr(debut, fin - debut) : "");
        debut = fin == std::string::npos ? entree.size() + 1 : fin + 1;
    }
    tavrune::test::Pret pret{lignes[0], lignes[1], lignes[2], lignes[3]};
    pret.option = lignes[4] == "1" ? 1 : 2;
    tavrune::test::Calcul calcul(pret, ",");
    calcul.saisies.assutaux = lignes[5];
    calcul.saisies.assucout = lignes[6];

    const tavrune::EchecCalcul echec = calcul.Lancer();
    const auto& ecritures = calcul.resultats.ecritures;
    if (calcul.feuille.PassesTEG() > tavrune::FeuilleCalcul::PassesMaxTEG) {
        std::abort();
    }
    if (echec != tavrune::EchecCalcul::Aucun) {
        if (!ecritures.empty() || tavrune::MessageEchec(echec).empty()) {
            std::abort();
        }
        return 0;
    }
    if (ecritures.size() != tavrune::NbResultats) {
        std::abort();
    }
    std::array<std::string, tavrune::NbResultats> textes;
    for (std::size_t i = 0; i < textes.size(); ++i) {
        if (ecritures[i].first != static_cast<tavrune::ChampResultat>(i)) {
            std::abort();
        }
        textes[i] = ecritures[i].second;
    }
    if (tavrune::verification::PremierResultatNonConforme(calcul.feuille, textes, ",") !=
        tavrune::NbResultats) {
        std::abort();
    }
    return 0;
}
