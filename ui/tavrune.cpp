// SPDX-License-Identifier: GPL-3.0-or-later
#include "tavrune.h"

#include "about.h"
#include "construction.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace tavrune {

namespace {

/** The names screen readers give the entries; without them every control of a group box would
 * be named after the box, and the radio buttons, which show no caption, after nothing. */
struct NomAccessible
{
    const char* controle;
    const char* nom;
};

constexpr NomAccessible NomsAccessibles[] = {
    {"Emprunt", "Capital emprunté"},
    {"Pret", "Taux annuel en %"},
    {"Duree", "Durée de l'emprunt"},
    {"Multi", "Unité de durée"},
    {"Option1_1", "Assurance en taux annuel"},
    {"Assutaux", "Taux annuel d'assurance en %"},
    {"Option1_2", "Assurance en montant mensuel"},
    {"Assucout", "Montant mensuel d'assurance"},
    {"Mens_HA", "Mensualité hors assurance"},
    {"Cout_Interet", "Coût total des intérêts versés"},
    {"Assutext", "Assurance mensuelle"},
    {"Mens_Assu", "Mensualité assurance inclue"},
    {"Coutotal", "Coût total du crédit (hors frais de dossier)"},
    {"Teff", "Taux effectif global (TEG) en % l'an"},
};

/** The result fields, in the order of ChampResultat. */
constexpr const char* NomsResultats[] = {"Mens_HA",   "Cout_Interet", "Assutext",
                                         "Mens_Assu", "Coutotal",     "Teff"};

} // namespace

Tavrune::Tavrune(QWidget* parent) : QWidget(parent)
{
    const QHash<QString, QWidget*> controles =
        ConstruireFenetre(*this, QStringLiteral("Tavrune"), QStringLiteral("Tavrune"),
                          LargeurTavrune, HauteurTavrune, ControlesTavrune);
    for (const NomAccessible& nom : NomsAccessibles) {
        controles.value(QString::fromUtf8(nom.controle))->setAccessibleName(QString::fromUtf8(nom.nom));
    }
    const auto champ = [&](const char* nom) {
        return qobject_cast<QLineEdit*>(controles.value(QString::fromUtf8(nom)));
    };
    m_emprunt = champ("Emprunt");
    m_pret = champ("Pret");
    m_duree = champ("Duree");
    m_assutaux = champ("Assutaux");
    m_assucout = champ("Assucout");
    for (int i = 0; i < 6; ++i) {
        m_resultats[i] = champ(NomsResultats[i]);
    }
    m_multi = qobject_cast<QComboBox*>(controles.value(QStringLiteral("Multi")));
    m_option1[0] = qobject_cast<QRadioButton*>(controles.value(QStringLiteral("Option1_1")));
    m_option1[1] = qobject_cast<QRadioButton*>(controles.value(QStringLiteral("Option1_2")));

    // The monthly amount is the insurance mode at start.
    m_option1[1]->setChecked(true);
    m_assutaux->hide();

    connect(m_emprunt, &QLineEdit::textChanged, this, &Tavrune::Emprunt_Change);
    connect(m_pret, &QLineEdit::textChanged, this, &Tavrune::ViderResultats);
    connect(m_duree, &QLineEdit::textChanged, this, &Tavrune::Duree_Change);
    connect(m_multi, &QComboBox::activated, this, &Tavrune::Multi_Click);
    connect(m_assutaux, &QLineEdit::textChanged, this, &Tavrune::ViderResultats);
    connect(m_assucout, &QLineEdit::textChanged, this, &Tavrune::ViderResultats);
    for (int index = 1; index <= 2; ++index) {
        // Every change of selection, by mouse or keyboard, is a click on the button now selected.
        connect(m_option1[index - 1], &QRadioButton::toggled, this, [this, index](bool choisi) {
            if (choisi) {
                Option1_Click(index);
            }
        });
    }
    connect(qobject_cast<QPushButton*>(controles.value(QStringLiteral("Calculer"))),
            &QPushButton::clicked, this, &Tavrune::Calculer_Click);
    connect(qobject_cast<QPushButton*>(controles.value(QStringLiteral("Command1"))),
            &QPushButton::clicked, this, &Tavrune::Command1_Click);

    // The focus starts in the insurance group, on the button that is selected.
    m_option1[1]->setFocus();
    Form_Load();
}

Tavrune::~Tavrune() = default;

void Tavrune::Form_Load()
{
    m_multi->addItem(QStringLiteral("année"));
    m_multi->addItem(QStringLiteral("mois"));
    // Adding the first entry selects it; the box shows "année" with no entry picked.
    m_multi->setCurrentIndex(-1);
    m_multi->setEditText(QStringLiteral("année"));
    m_feuille = std::make_unique<FeuilleCalcul>(*this, QLocale::system().decimalPoint().toStdString());
}

void Tavrune::Emprunt_Change()
{
    m_feuille->SaisirCapital(m_emprunt->text().toStdString());
    ViderResultats();
}

void Tavrune::Duree_Change()
{
    m_feuille->SaisirDuree(m_duree->text().toStdString());
    ViderResultats();
}

void Tavrune::Multi_Click()
{
    m_feuille->ChoisirUnite(m_multi->currentText().toStdString());
    ViderResultats();
}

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
    const EchecCalcul echec = m_feuille->CalculResultats(*this);
    if (echec == EchecCalcul::Aucun) {
        return;
    }
    // Modal to this window only, and shown without a nested event loop: the About window
    // stays usable, and the box goes when it is closed.
    const std::string_view message = MessageEchec(echec);
    auto* boite = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                  QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())),
                                  QMessageBox::Ok, this);
    boite->setObjectName(QStringLiteral("MessageEchec"));
    boite->setAttribute(Qt::WA_DeleteOnClose);
    boite->setWindowModality(Qt::WindowModal);
    boite->show();
}

void Tavrune::Command1_Click() { About::Afficher(); }

void Tavrune::ViderResultats()
{
    for (QLineEdit* resultat : m_resultats) {
        resultat->clear();
    }
}

QLineEdit* Tavrune::Resultat(ChampResultat champ) const
{
    return m_resultats[static_cast<int>(champ)];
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
    return {};
}

bool Tavrune::OptionChoisie(int index) const
{
    return (index == 1 || index == 2) && m_option1[index - 1]->isChecked();
}

void Tavrune::EcrireResultat(ChampResultat champ, const std::string& texte)
{
    Resultat(champ)->setText(QString::fromStdString(texte));
}

} // namespace tavrune
