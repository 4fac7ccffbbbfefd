// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Stand-ins for the main window's two sides, for exercising the worksheet without a GUI.

#include "feuille_calcul.h"

#include <string>
#include <utility>
#include <vector>

namespace tavrune::test {

/** Entries as a test scripts them; the counters tell how often each was read. */
class SaisiesScriptees : public SaisiesFenetre
{
public:
    /** The text of the rate field, Pret. */
    std::string taux;
    std::string assutaux;
    std::string assucout;
    int option = 2;
    mutable int lecturesTextes = 0;

    std::string TexteChamp(Champ champ) const override
    {
        ++lecturesTextes;
        switch (champ) {
        case Champ::Pret:
            return taux;
        case Champ::Assutaux:
            return assutaux;
        case Champ::Assucout:
            return assucout;
        }
        return {};
    }
    bool OptionChoisie(int index) const override { return index == option; }
};

/** Keeps every write, in order. */
class ResultatsEnregistres : public ResultatsFenetre
{
public:
    std::vector<std::pair<ChampResultat, std::string>> ecritures;

    void EcrireResultat(ChampResultat champ, const std::string& texte) override
    {
        ecritures.emplace_back(champ, texte);
    }
    /** Returns the last text written to champ, empty when none was. */
    std::string Texte(ChampResultat champ) const
    {
        for (auto ecriture = ecritures.rbegin(); ecriture != ecritures.rend(); ++ecriture) {
            if (ecriture->first == champ) {
                return ecriture->second;
            }
        }
        return {};
    }
    /** Returns the texts in the order they were written. */
    std::vector<std::string> Textes() const
    {
        std::vector<std::string> textes;
        for (const auto& ecriture : ecritures) {
            textes.push_back(ecriture.second);
        }
        return textes;
    }
};

/** A loan as the user types it. */
struct Pret
{
    std::string capital{};
    std::string taux{};
    std::string duree{};
    std::string unite = "année";
    int option = 2;
    std::string assurance{};
};

/** A worksheet with its scripted entries, filled as the window would fill it. */
struct Calcul
{
    SaisiesScriptees saisies;
    FeuilleCalcul feuille;
    ResultatsEnregistres resultats;

    explicit Calcul(const Pret& pret, std::string separateur = ",")
        : feuille(saisies, std::move(separateur))
    {
        saisies.taux = pret.taux;
        saisies.option = pret.option;
        (pret.option == 1 ? saisies.assutaux : saisies.assucout) = pret.assurance;
        feuille.SaisirCapital(pret.capital);
        feuille.SaisirDuree(pret.duree);
        feuille.ChoisirUnite(pret.unite);
    }
    EchecCalcul Lancer() { return feuille.CalculResultats(resultats); }
    const VariablesFeuille& v() const { return feuille.Variables(); }
};

} // namespace tavrune::test
