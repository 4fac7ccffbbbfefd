// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window, and the names of its result fields in the order of the worksheet's.

#include "disposition.h"
#include "feuille_calcul.h"

#include <QWidget>

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavrune {

/** A result field of the worksheet and the name of the window's control that shows it. */
struct NomResultat
{
    ChampResultat champ;
    const char* nom;
};

// Each control bears the name of the field it shows: the preprocessor spells the name from the
// field itself, so that no name can stand beside another field.
#define TAVRUNE_RESULTAT(champ)                                                                    \
    NomResultat { ChampResultat::champ, #champ }
inline constexpr NomResultat ResultatsNommes[] = {
    TAVRUNE_RESULTAT(Mens_HA),   TAVRUNE_RESULTAT(Cout_Interet), TAVRUNE_RESULTAT(Assutext),
    TAVRUNE_RESULTAT(Mens_Assu), TAVRUNE_RESULTAT(Coutotal),     TAVRUNE_RESULTAT(Teff),
};
#undef TAVRUNE_RESULTAT

static_assert(
    [] {
        if (std::size(ResultatsNommes) != NbResultats) {
            return false;
        }
        for (std::size_t i = 0; i < NbResultats; ++i) {
            const std::string_view nom = ResultatsNommes[i].nom;
            const auto estSaLigne = [&](const Controle& c) {
                return c.genre == Genre::Resultat && c.nom == nom;
            };
            if (static_cast<std::size_t>(ResultatsNommes[i].champ) != i ||
                std::ranges::none_of(ControlesTavrune, estSaLigne)) {
                return false;
            }
        }
        return true;
    }(),
    "ResultatsNommes names every field of ChampResultat once, in its order, each the name of a "
    "result row of the main window's table");

/** The names of the window's result fields, in the order of ChampResultat. */
inline constexpr std::array<const char*, NbResultats> NomsResultats = [] {
    std::array<const char*, NbResultats> noms{};
    for (std::size_t i = 0; i < NbResultats; ++i) {
        noms[i] = ResultatsNommes[i].nom;
    }
    return noms;
}();

/** The main window: where a loan is typed in and its results are read. It owns the loan
 * worksheet, passes it the capital, duration and unit as they are edited, lets it read the other
 * entries and write the results, and empties the results after every edit. */
class Tavrune : public QWidget, public SaisiesFenetre, public ResultatsFenetre
{
    Q_OBJECT

public:
    explicit Tavrune(QWidget* parent = nullptr);

    std::string TexteChamp(Champ champ) const override;
    bool OptionChoisie(int index) const override;
    void EcrireResultat(ChampResultat champ, const std::string& texte) override;

    /** Returns the worksheet, for looking at the calculation from outside. */
    const FeuilleCalcul& Feuille() const { return m_feuille; }

private:
    void Form_Load();
    void Emprunt_Change();
    void Duree_Change();
    void Multi_Click();
    void Option1_Click(int index);
    void Calculer_Click();
    void Command1_Click();
    void ViderResultats();
    QLineEdit* Resultat(ChampResultat champ) const;

    QLineEdit* m_emprunt = nullptr;
    QLineEdit* m_pret = nullptr;
    QLineEdit* m_duree = nullptr;
    QComboBox* m_multi = nullptr;
    QRadioButton* m_option1[2] = {};
    QLineEdit* m_assutaux = nullptr;
    QLineEdit* m_assucout = nullptr;
    std::array<QLineEdit*, NbResultats> m_resultats{};
    FeuilleCalcul m_feuille;
};

} // namespace tavrune
