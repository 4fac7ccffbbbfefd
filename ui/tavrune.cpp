// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its controls from its table in disposition.h, and one handler for each event.

#include "tavrune.h"

#include "about.h"
#include "construction.h"
#include "message.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace tavrune {

// Ties the window's controls to the loan worksheet. Capital, duration and unit are pushed into the
// worksheet as they change, while the remaining entries stay in their controls and are read on
// request through TexteChamp and OptionChoisie. A calculation starts only from Calculer_Click, and
// its figures come back through EcrireResultat. The handlers for edits end in ViderResultats, so
// old figures do not stay beside new entries.
Tavrune::Tavrune(QWidget* parent)
    : QWidget(parent), m_feuille(*this, QLocale::system().decimalPoint().toStdString())
{
    const QHash<QString, QWidget*> controles =
        ConstruireFenetre(*this, QStringLiteral("Tavrune"), QStringLiteral("Tavrune"),
                          LargeurTavrune, HauteurTavrune, ControlesTavrune);
    // The worksheet was handed this window while these pointers were still null; TexteChamp,
    // OptionChoisie and EcrireResultat work only once they are set.
    m_emprunt = ControleNomme<QLineEdit>(controles, "Emprunt");
    m_pret = ControleNomme<QLineEdit>(controles, "Pret");
    m_duree = ControleNomme<QLineEdit>(controles, "Duree");
    m_assutaux = ControleNomme<QLineEdit>(controles, "Assutaux");
    m_assucout = ControleNomme<QLineEdit>(controles, "Assucout");
    for (std::size_t i = 0; i < NbResultats; ++i) {
        m_resultats[i] = ControleNomme<QLineEdit>(controles, NomsResultats[i]);
    }
    m_multi = ControleNomme<QComboBox>(controles, "Multi");
    m_option1[0] = ControleNomme<QRadioButton>(controles, "Option1_1");
    m_option1[1] = ControleNomme<QRadioButton>(controles, "Option1_2");

    // The monthly amount is the insurance mode at start.
    m_option1[1]->setChecked(true);
    // The toggled signals are not connected yet, so Option1_Click has not run and the unselected
    // mode's field is hidden here.
    m_assutaux->hide();

    connect(m_emprunt, &QLineEdit::textChanged, this, &Tavrune::Emprunt_Change);
    connect(m_pret, &QLineEdit::textChanged, this, &Tavrune::ViderResultats);
    connect(m_duree, &QLineEdit::textChanged, this, &Tavrune::Duree_Change);
    // Every way of changing the entry shown, mouse, arrow keys, wheel or a typed letter, is a
    // pick.
    connect(m_multi, &QComboBox::activated, this, &Tavrune::Multi_Click);
    connect(m_assutaux, &QLineEdit::textChanged, this, &Tavrune::ViderResultats);
    connect(m_assucout, &QLineEdit::textChanged, this, &Tavrune::ViderResultats);
    for (int index = 1; index <= 2; ++index) {
        // Every change of selection, by mouse or keyboard, is a click on the button now selected.
        connect(m_option1[index - 1], &QRadioButton::toggled, this, [this, index](bool choisi) {
            if (choisi) {
                // A change of selection toggles both buttons, so testing choisi makes this run
                // once per change.
                Option1_Click(index);
            }
        });
    }
    connect(ControleNomme<QPushButton>(controles, "Calculer"), &QPushButton::clicked, this,
            &Tavrune::Calculer_Click);
    connect(ControleNomme<QPushButton>(controles, "Command1"), &QPushButton::clicked, this,
            &Tavrune::Command1_Click);

    // The focus starts in the insurance group, on the button that is selected.
    m_option1[1]->setFocus();
    Form_Load();
}

// Filling the list from code does not emit activated, so Multi_Click is not called and the
// worksheet keeps its own starting unit.
void Tavrune::Form_Load()
{
    // Adding the first entry shows it: the worksheet's unit at start.
    for (const Unite& unite : Unites) {
        m_multi->addItem(
            QString::fromUtf8(unite.texte.data(), static_cast<qsizetype>(unite.texte.size())));
    }
}

void Tavrune::Emprunt_Change()
{
    m_feuille.SaisirCapital(m_emprunt->text().toStdString());
    ViderResultats();
}

void Tavrune::Duree_Change()
{
    m_feuille.SaisirDuree(m_duree->text().toStdString());
    ViderResultats();
}

void Tavrune::Multi_Click()
{
    m_feuille.ChoisirUnite(m_multi->currentText().toStdString());
    ViderResultats();
}

// Ignores the index and reads the buttons instead. The hidden field keeps its text, which comes
// back when its mode is selected again.
void Tavrune::Option1_Click(int /*index*/)
{
    m_assutaux->hide();
    m_assucout->hide();
    if (m_option1[0]->isChecked()) {
        m_assutaux->show();
    }
    if (m_option1[1]->isChecked()) {
        m_assucout->show();
    }
    ViderResultats();
}

void Tavrune::Calculer_Click()
{
    const EchecCalcul echec = m_feuille.CalculResultats(*this);
    if (echec == EchecCalcul::Aucun) {
        return;
    }
    const std::string_view message = MessageEchec(echec);
    // A string_view need not end in a null character, so its length is passed too.
    MontrerMessage(*this, QMessageBox::Warning, QStringLiteral("MessageEchec"),
                   QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
}

void Tavrune::Command1_Click() { About::Afficher(this); }

void Tavrune::ViderResultats()
{
    for (QLineEdit* resultat : m_resultats) {
        resultat->clear();
    }
}

QLineEdit* Tavrune::Resultat(ChampResultat champ) const
{
    // The enumerator's value is the index: Mens_HA is 0 and Teff is 5, an order the header checks
    // at compile time.
    return m_resultats[static_cast<std::size_t>(champ)];
}

std::string Tavrune::TexteChamp(Champ champ) const
{
    switch (champ) {
    case Champ::Pret:
        return m_pret->text().toStdString();
    case Champ::Assutaux:
        return m_assutaux->text().toStdString();
    case Champ::Assucout:
        return m_assucout->text().toStdString();
    }
    // Reached only by a value outside the cases above; with no default, compilers can warn when an
    // enumerator is added.
    return {};
}

bool Tavrune::OptionChoisie(int index) const
{
    // Options count from 1, so 2 reads m_option1[1]; the range test comes first, so 0 or 3 gives
    // false without touching the array.
    return (index == 1 || index == 2) && m_option1[index - 1]->isChecked();
}

void Tavrune::EcrireResultat(ChampResultat champ, const std::string& texte)
{
    Resultat(champ)->setText(QString::fromStdString(texte));
}

} // namespace tavrune
