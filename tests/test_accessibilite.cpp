// SPDX-License-Identifier: GPL-3.0-or-later
// What the keyboard and a screen reader meet: the focus at start and the tab cycle in both
// insurance modes, an accessible name of its own for every control that takes the focus, and each
// field the buddy of the label that names it.
// Offscreen, in a French locale, in the C locale and at twice the density.

#include "fenetres_essais.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>

#include <algorithm>

using namespace tavrune;
using test::Attendu;
using test::Attendus;
using test::ControleAttendu;
using test::ControlesNommes;
using test::CycleTab;
using test::EssaiFenetre;
using test::MotsDuNom;

class TestAccessibilite : public QObject, public EssaiFenetre
{
    Q_OBJECT

private slots:
    void init() { ouvrir(); }
    void cleanup() { fermer(); }

    void tabCyclesThroughTheDesignOrderInBothInsuranceModes_data();
    void tabCyclesThroughTheDesignOrderInBothInsuranceModes();
    void everyControlHasAnAccessibleNameOfItsOwn();
    void eachFieldNamedByALabelIsThatLabelsBuddy();
};

void TestAccessibilite::tabCyclesThroughTheDesignOrderInBothInsuranceModes_data()
{
    QTest::addColumn<bool>("modeTaux");
    QTest::newRow("amount") << false;
    QTest::newRow("rate") << true;
}

void TestAccessibilite::tabCyclesThroughTheDesignOrderInBothInsuranceModes()
{
    QFETCH(bool, modeTaux);
    // In the mode at start, the cycle begins where the focus is when the window opens.
    if (modeTaux) {
        QTest::mouseClick(controle("Option1_1"), Qt::LeftButton);
    }
    QStringList cycle = CycleTab(modeTaux);
    cycle << cycle.first();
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
    for (const bool about : {false, true}) {
        QWidget* fenetre = about ? static_cast<QWidget*>(About::Afficher()) : m_fenetre.get();
        QStringList titres;
        for (const QGroupBox* cadre : fenetre->findChildren<QGroupBox*>()) {
            titres << cadre->title();
        }
        // Every control that takes the focus, and no other, has a name that the table words.
        QStringList nommes;
        for (const ControleAttendu& attendu : Attendus(about)) {
            if (!MotsDuNom(about, attendu).isEmpty()) {
                nommes << QString::fromUtf8(attendu.nom);
            }
        }
        QStringList lus;
        QHash<QString, QString> parNom;
        for (QWidget* widget : ControlesNommes(*fenetre)) {
            // The unselected radio button takes the focus too, though not by the tab key.
            if (widget->focusPolicy() == Qt::NoFocus) {
                continue;
            }
            const QString nom = widget->objectName();
            lus << nom;
            const QStringList mots = MotsDuNom(about, Attendu(about, nom.toUtf8().constData()));
            QVERIFY2(!mots.isEmpty(), qPrintable(nom));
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
            for (const QString& mot : mots) {
                QVERIFY2(lu.contains(mot, Qt::CaseInsensitive),
                         qPrintable(QStringLiteral("%1 reads as %2").arg(nom, lu)));
            }
            QVERIFY2(
                !parNom.contains(lu),
                qPrintable(
                    QStringLiteral("%1 and %2 both read as %3").arg(nom, parNom.value(lu), lu)));
            parNom.insert(lu, nom);
        }
        lus.sort();
        nommes.sort();
        QCOMPARE(lus, nommes);
    }
    // The address, which answers a click though it takes no focus, says what the click does.
    QAccessibleInterface* adresse = QAccessible::queryAccessibleInterface(
        About::Afficher()->findChild<QLabel*>(QStringLiteral("Label5")));
    QVERIFY(adresse);
    QVERIFY2(adresse->text(QAccessible::Description)
                 .contains(QStringLiteral("écrire"), Qt::CaseInsensitive),
             qPrintable(adresse->text(QAccessible::Description)));
}

void TestAccessibilite::eachFieldNamedByALabelIsThatLabelsBuddy()
{
    // A label is "label for" its buddy, which is how a screen reader ties the two; the buddy
    // makes no access key, since no label's text has an '&'.
    int buddies = 0;
    for (const ControleAttendu& attendu : Attendus(false)) {
        if (!attendu.nommePar || qstrcmp(Attendu(false, attendu.nommePar).classe, "QLabel")) {
            continue;
        }
        const auto* etiquette = controle<QLabel>(attendu.nommePar);
        QVERIFY2(etiquette->buddy() == controle(attendu.nom), attendu.nom);
        QVERIFY(!etiquette->text().contains(QLatin1Char('&')));
        ++buddies;
    }
    QVERIFY(buddies > 0);
}

QTEST_MAIN(TestAccessibilite)
#include "test_accessibilite.moc"
