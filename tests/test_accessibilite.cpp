// SPDX-License-Identifier: GPL-3.0-or-later
// What the keyboard and a screen reader meet: the focus at start and the tab cycle in both
// insurance modes, and an accessible name of its own for every control that takes the focus.
// Offscreen, in a French locale, in the C locale and at twice the density.

#include "fenetres_essais.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <span>

using namespace tavrune;
using test::EssaiFenetre;
using test::ControlesNommes;

class TestAccessibilite : public QObject, public EssaiFenetre
{
    Q_OBJECT

private slots:
    void init() { ouvrir(); }
    void cleanup() { fermer(); }

    void tabCyclesThroughTheDesignOrder();
    void tabCyclesThroughTheDesignOrderInBothInsuranceModes_data();
    void tabCyclesThroughTheDesignOrderInBothInsuranceModes();
    void everyControlHasAnAccessibleNameOfItsOwn();
};

void TestAccessibilite::tabCyclesThroughTheDesignOrder()
{
    const QStringList cycle{"Emprunt",  "Pret",      "Duree",    "Assucout", "Calculer",
                            "Mens_HA",  "Cout_Interet", "Mens_Assu", "Coutotal", "Teff",
                            "Assutext", "Multi",     "Command1", "Option1_2"};
    QStringList parcours;
    for (qsizetype i = 0; i < cycle.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        parcours << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(parcours, cycle);
}

void TestAccessibilite::tabCyclesThroughTheDesignOrderInBothInsuranceModes_data()
{
    QTest::addColumn<bool>("modeTaux");
    QTest::addColumn<QStringList>("cycle");
    // The radio group is one stop, on its selected button; the hidden field is no stop.
    QTest::newRow("amount") << false
                            << QStringList{"Option1_2", "Emprunt",  "Pret",     "Duree",
                                           "Assucout",  "Calculer", "Mens_HA",  "Cout_Interet",
                                           "Mens_Assu", "Coutotal", "Teff",     "Assutext",
                                           "Multi",     "Command1", "Option1_2"};
    QTest::newRow("rate") << true
                          << QStringList{"Option1_1", "Emprunt",  "Pret",     "Duree",
                                         "Assutaux",  "Calculer", "Mens_HA",  "Cout_Interet",
                                         "Mens_Assu", "Coutotal", "Teff",     "Assutext",
                                         "Multi",     "Command1", "Option1_1"};
}

void TestAccessibilite::tabCyclesThroughTheDesignOrderInBothInsuranceModes()
{
    QFETCH(bool, modeTaux);
    QFETCH(QStringList, cycle);
    if (modeTaux) {
        QTest::mouseClick(controle("Option1_1"), Qt::LeftButton);
    }
    QStringList parcours{QApplication::focusWidget()->objectName()};
    for (qsizetype i = 1; i < cycle.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        parcours << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(parcours, cycle);
    // Backwards, the same stops the other way round.
    QStringList retour{QApplication::focusWidget()->objectName()};
    for (qsizetype i = 1; i < cycle.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        retour << QApplication::focusWidget()->objectName();
    }
    std::reverse(cycle.begin(), cycle.end());
    QCOMPARE(retour, cycle);
}

void TestAccessibilite::everyControlHasAnAccessibleNameOfItsOwn()
{
    // What each name must say: a field's, the words of the label on its row; a button's, its
    // caption.
    const QHash<QString, QStringList> mots{
        {"Emprunt", {"Capital emprunté"}},
        {"Pret", {"Taux annuel en %"}},
        {"Duree", {"Durée de l'emprunt"}},
        {"Multi", {"unité"}},
        {"Calculer", {"Calculer !"}},
        {"Command1", {"A Propos"}},
        {"Option1_1", {"assurance", "taux"}},
        {"Assutaux", {"assurance", "taux"}},
        {"Option1_2", {"assurance", "montant"}},
        {"Assucout", {"assurance", "montant"}},
        {"Mens_HA", {"Mensualité hors assurance"}},
        {"Cout_Interet", {"Coût total des intérêts versés"}},
        {"Assutext", {"Assurance mensuelle"}},
        {"Mens_Assu", {"Mensualité assurance inclue"}},
        {"Coutotal", {"Coût total du crédit (hors frais de dossier)"}},
        {"Teff", {"Taux effectif global (TEG) en % l'an"}},
        {"CommandOK", {"OK"}},
    };
    for (QWidget* fenetre :
         {static_cast<QWidget*>(m_fenetre.get()), static_cast<QWidget*>(About::Afficher())}) {
        QStringList titres;
        for (const QGroupBox* cadre : fenetre->findChildren<QGroupBox*>()) {
            titres << cadre->title();
        }
        QHash<QString, QString> parNom;
        for (QWidget* widget : ControlesNommes(*fenetre)) {
            // The unselected radio button takes the focus too, though not by the tab key.
            if (widget->focusPolicy() == Qt::NoFocus) {
                continue;
            }
            const QString nom = widget->objectName();
            QVERIFY2(mots.contains(nom), qPrintable(nom));
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(accessible);
            // On Linux Qt names a drop-down list by the entry it shows, and a screen reader
            // says what the list is from the label that its labelled-by relation names.
            QString lu = accessible->text(QAccessible::Name);
            if (qobject_cast<QComboBox*>(widget)) {
                const auto etiquettes = accessible->relations(QAccessible::Label);
                lu = etiquettes.isEmpty() ? QString()
                                          : etiquettes.first().first->text(QAccessible::Name);
            }
            QVERIFY2(!lu.isEmpty(), qPrintable(nom));
            QVERIFY2(!titres.contains(lu),
                     qPrintable(QStringLiteral("%1 reads as its group box: %2").arg(nom, lu)));
            for (const QString& mot : mots.value(nom)) {
                QVERIFY2(lu.contains(mot, Qt::CaseInsensitive),
                         qPrintable(QStringLiteral("%1 reads as %2").arg(nom, lu)));
            }
            QVERIFY2(
                !parNom.contains(lu),
                qPrintable(
                    QStringLiteral("%1 and %2 both read as %3").arg(nom, parNom.value(lu), lu)));
            parNom.insert(lu, nom);
        }
        QCOMPARE(parNom.size(), fenetre == m_fenetre.get() ? 16 : 1);
    }
    // The address, which answers a click though it takes no focus, says what the click does.
    QAccessibleInterface* adresse = QAccessible::queryAccessibleInterface(
        About::Afficher()->findChild<QLabel*>(QStringLiteral("Label5")));
    QVERIFY(adresse);
    QVERIFY2(adresse->text(QAccessible::Description)
                 .contains(QStringLiteral("écrire"), Qt::CaseInsensitive),
             qPrintable(adresse->text(QAccessible::Description)));
}

QTEST_MAIN(TestAccessibilite)
#include "test_accessibilite.moc"
