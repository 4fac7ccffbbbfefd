// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "feuille_calcul.h"

#include <QWidget>

#include <array>
#include <iterator>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavrune {

/** The names of the window's result fields, in the order of ChampResultat. */
inline constexpr const char* NomsResultats[] = {"Mens_HA",   "Cout_Interet", "Assutext",
                                                "Mens_Assu", "Coutotal",     "Teff"};
static_assert(std::size(NomsResultats) == NbResultats, "one name for each result of Resultats");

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
