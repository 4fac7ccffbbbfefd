// SPDX-License-Identifier: GPL-3.0-or-later
// Entries and calculation as a user drives them: keystrokes, clicks and the keyboard, every input
// event emptying the results, every way of changing the unit a pick, the results and the failure
// box, and a field's context menu in the locale's language. Offscreen, run in a French locale, in
// the C locale (results with a point) and at twice the density.

#include "construction.h"
#include "fenetres_essais.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTranslator>
#include <QWheelEvent>

#include <string_view>

using namespace tavrune;
using test::Attendu;
using test::EssaiFenetre;
using test::Texte;

class TestSaisies : public QObject, public EssaiFenetre
{
    Q_OBJECT

private slots:
    void init() { ouvrir(); }
    void cleanup() { fermer(); }

    void startsEmptyInAmountModeWithTheFocusInTheRadioGroup();
    void inputEventsFeedTheWorksheetAndEmptyTheResults_data();
    void inputEventsFeedTheWorksheetAndEmptyTheResults();
    void resultFieldsAreReadOnlyButSelectableAndRead();
    void switchingTheInsuranceModeKeepsTheHiddenFieldsText();
    void arrowKeysSwitchTheInsuranceModeToo();
    void everyWayOfChangingTheUnitIsAPick_data();
    void everyWayOfChangingTheUnitIsAPick();
    void calculerShowsTheResultsInTheirFields_data();
    void calculerShowsTheResultsInTheirFields();
    void aFailedCalculationLeavesTheFieldsEmptyAndSaysWhy();
    void aFieldsContextMenuSpeaksTheLocalesLanguage_data();
    void aFieldsContextMenuSpeaksTheLocalesLanguage();
};

void TestSaisies::startsEmptyInAmountModeWithTheFocusInTheRadioGroup()
{
    for (QLineEdit* champ : m_fenetre->findChildren<QLineEdit*>()) {
        if (champ->parent() != controle("Multi")) {
            QVERIFY2(champ->text().isEmpty(), qPrintable(champ->objectName()));
        }
    }
    QVERIFY(controle("Assucout")->isVisible());
    QVERIFY(!controle("Assutaux")->isVisible());
    QVERIFY(controle<QRadioButton>("Option1_2")->isChecked());
    QVERIFY(!controle<QRadioButton>("Option1_1")->isChecked());
    auto* multi = controle<QComboBox>("Multi");
    QCOMPARE(multi->currentText(), QStringLiteral("année"));
    QCOMPARE(multi->count(), 2);
    QCOMPARE(multi->itemText(0), QStringLiteral("année"));
    QCOMPARE(multi->itemText(1), QStringLiteral("mois"));
    QCOMPARE(multi->currentIndex(), 0);
    QVERIFY(!multi->isEditable());
    QCOMPARE(QApplication::focusWidget(), controle("Option1_2"));
    QCOMPARE(m_fenetre->Feuille().Variables().Multiplicateur, 12);
}

void TestSaisies::inputEventsFeedTheWorksheetAndEmptyTheResults_data()
{
    // The seven input events, each after a calculation in the insurance mode it needs.
    QTest::addColumn<QString>("evenement");
    QTest::addColumn<bool>("modeTaux");
    QTest::addColumn<double>("capital");
    QTest::addColumn<double>("duree");
    QTest::addColumn<int>("multiplicateur");
    QTest::newRow("Emprunt") << "Emprunt" << false << 1000001.0 << 20.0 << 12;
    QTest::newRow("Pret") << "Pret" << false << 100000.0 << 20.0 << 12;
    QTest::newRow("Duree") << "Duree" << false << 100000.0 << 201.0 << 12;
    QTest::newRow("Multi") << "Multi" << false << 100000.0 << 20.0 << 1;
    QTest::newRow("Assutaux") << "Assutaux" << true << 100000.0 << 20.0 << 12;
    QTest::newRow("Assucout") << "Assucout" << false << 100000.0 << 20.0 << 12;
    QTest::newRow("Option1") << "Option1" << false << 100000.0 << 20.0 << 12;
}

void TestSaisies::inputEventsFeedTheWorksheetAndEmptyTheResults()
{
    QFETCH(QString, evenement);
    QFETCH(bool, modeTaux);
    QFETCH(double, capital);
    QFETCH(double, duree);
    QFETCH(int, multiplicateur);
    if (modeTaux) {
        QTest::mouseClick(controle("Option1_1"), Qt::LeftButton);
    }
    saisirPretType(modeTaux ? QStringLiteral("0.36") : QStringLiteral("30"));
    calculer();
    QVERIFY(!resultatsVides());
    const VariablesFeuille avant = m_fenetre->Feuille().Variables();

    if (evenement == QLatin1String("Multi")) {
        QTest::keyClick(controle("Multi"), Qt::Key_Down);
    } else if (evenement == QLatin1String("Option1")) {
        QTest::mouseClick(controle("Option1_1"), Qt::LeftButton);
    } else {
        QTest::keyClick(controle(evenement.toUtf8().constData()), Qt::Key_1);
    }
    QVERIFY(resultatsVides());
    const VariablesFeuille& apres = m_fenetre->Feuille().Variables();
    QCOMPARE(apres.Capital, capital);
    QCOMPARE(apres.DureeSaisie, duree);
    QCOMPARE(apres.Multiplicateur, multiplicateur);
    // The derived values keep the last calculation's until the next one.
    QCOMPARE(apres.MensHA, avant.MensHA);
    QCOMPARE(apres.AssuranceMens, avant.AssuranceMens);
    QCOMPARE(apres.TauxEffectif, avant.TauxEffectif);
}

void TestSaisies::resultFieldsAreReadOnlyButSelectableAndRead()
{
    saisirPretType(QStringLiteral("30"));
    calculer();
    const QStringList textes = textesResultats();
    auto* teff = controle<QLineEdit>("Teff");
    const QString figure = teff->text();
    teff->setFocus();
    QVERIFY(teff->hasFocus());
    QTest::keyClick(teff, Qt::Key_End);
    QTest::keyClicks(teff, QStringLiteral("9x"));
    QTest::keyClick(teff, Qt::Key_Backspace);
    QTest::keyClick(teff, Qt::Key_Delete);
    QCOMPARE(textesResultats(), textes);
    // Selected and copied as any text.
    QTest::keyClick(teff, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(teff->selectedText(), figure);
    QTest::keyClick(teff, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), figure);
    // A screen reader reads the field by its name and its figure.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(teff);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name),
             Texte(Attendu(false, Attendu(false, "Teff").nommePar)));
    QCOMPARE(accessible->text(QAccessible::Value), figure);
}

void TestSaisies::switchingTheInsuranceModeKeepsTheHiddenFieldsText()
{
    saisirPretType(QStringLiteral("30"));
    calculer();
    QTest::mouseClick(controle("Option1_1"), Qt::LeftButton);
    QVERIFY(controle<QRadioButton>("Option1_1")->isChecked());
    QVERIFY(controle("Assutaux")->isVisible());
    QVERIFY(!controle("Assucout")->isVisible());
    QVERIFY(resultatsVides());

    QTest::mouseClick(controle("Option1_2"), Qt::LeftButton);
    QVERIFY(controle("Assucout")->isVisible());
    QCOMPARE(controle<QLineEdit>("Assucout")->text(), QStringLiteral("30"));

    // A click on a label beside a button selects nothing.
    QTest::mouseClick(controle("Label4"), Qt::LeftButton);
    QVERIFY(controle<QRadioButton>("Option1_2")->isChecked());
}

void TestSaisies::arrowKeysSwitchTheInsuranceModeToo()
{
    saisirPretType(QStringLiteral("30"));
    calculer();
    controle("Option1_2")->setFocus();
    QTest::keyClick(controle("Option1_2"), Qt::Key_Up);
    QVERIFY(controle<QRadioButton>("Option1_1")->isChecked());
    QVERIFY(controle("Assutaux")->isVisible());
    QVERIFY(!controle("Assucout")->isVisible());
    QVERIFY(resultatsVides());
}

void TestSaisies::everyWayOfChangingTheUnitIsAPick_data()
{
    QTest::addColumn<QString>("geste");
    QTest::newRow("mouse") << "souris";
    QTest::newRow("down arrow") << "bas";
    QTest::newRow("end key") << "fin";
    QTest::newRow("wheel") << "molette";
    QTest::newRow("typed letter") << "lettre";
}

void TestSaisies::everyWayOfChangingTheUnitIsAPick()
{
    QFETCH(QString, geste);
    saisirPretType(QStringLiteral("30"));
    calculer();
    auto* multi = controle<QComboBox>("Multi");
    multi->setFocus();
    const auto changer = [&](bool versMois) {
        if (geste == QLatin1String("souris")) {
            QTest::mouseClick(multi, Qt::LeftButton);
            QAbstractItemView* liste = multi->view();
            QTRY_VERIFY(liste->isVisible());
            // The pointer moves onto the entry before the click, as a hand does; the list takes
            // no release that comes at once after it opened without a move.
            const QRect entree = liste->visualRect(liste->model()->index(versMois ? 1 : 0, 0));
            QTest::mouseMove(liste->viewport(), entree.topLeft() + QPoint(2, 2));
            QTest::mouseMove(liste->viewport(), entree.center());
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, entree.center());
        } else if (geste == QLatin1String("bas")) {
            QTest::keyClick(multi, versMois ? Qt::Key_Down : Qt::Key_Up);
        } else if (geste == QLatin1String("fin")) {
            QTest::keyClick(multi, versMois ? Qt::Key_End : Qt::Key_Home);
        } else if (geste == QLatin1String("molette")) {
            QWheelEvent molette(QPointF(5, 5), multi->mapToGlobal(QPointF(5, 5)), QPoint(),
                                QPoint(0, versMois ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                                Qt::NoScrollPhase, false);
            QApplication::sendEvent(multi, &molette);
        } else {
            // Letters typed within a short interval make one search: "ma" finds nothing.
            QTest::qWait(QApplication::keyboardInputInterval() + 50);
            QTest::keyClick(multi, versMois ? Qt::Key_M : Qt::Key_A);
        }
    };

    changer(true);
    QCOMPARE(multi->currentText(), QStringLiteral("mois"));
    QCOMPARE(m_fenetre->Feuille().Variables().Multiplicateur, 1);
    QVERIFY(resultatsVides());
    calculer();
    QCOMPARE(m_fenetre->Feuille().Variables().NbMois, 20.0);

    changer(false);
    QCOMPARE(multi->currentText(), QStringLiteral("année"));
    QCOMPARE(m_fenetre->Feuille().Variables().Multiplicateur, 12);
    QVERIFY(resultatsVides());
}

void TestSaisies::calculerShowsTheResultsInTheirFields_data()
{
    QTest::addColumn<bool>("modeTaux");
    QTest::addColumn<QString>("assurance");
    QTest::addColumn<QStringList>("textes");
    QTest::newRow("amount") << false << "30" << QStringList{"579,960", "39 190,332", "30,000",
                                                            "609,960", "46 390,332", "4,0754"};
    QTest::newRow("rate") << true << "0.36" << QStringList{"579,960", "39 190,332", "18,669",
                                                           "598,629", "43 670,898", "3,8600"};
}

void TestSaisies::calculerShowsTheResultsInTheirFields()
{
    QFETCH(bool, modeTaux);
    QFETCH(QString, assurance);
    QFETCH(QStringList, textes);
    // The suite runs in a French locale and in the C locale: the results show its separator.
    const QString separateur = QLocale::system().decimalPoint();
    if (qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("fr"))) {
        QCOMPARE(separateur, QStringLiteral(","));
    }
    for (QString& texte : textes) {
        texte.replace(QLatin1Char(','), separateur);
    }
    if (modeTaux) {
        QTest::mouseClick(controle("Option1_1"), Qt::LeftButton);
    }
    saisirPretType(assurance);
    calculer();
    QCOMPARE(textesResultats(), textes);
    // Twice in a row: the same texts, nothing emptied in between.
    calculer();
    QCOMPARE(textesResultats(), textes);
}

void TestSaisies::aFailedCalculationLeavesTheFieldsEmptyAndSaysWhy()
{
    saisir("Emprunt", QStringLiteral("100000"));
    saisir("Pret", QStringLiteral("3.5"));
    calculer();
    QVERIFY(resultatsVides());
    auto* boite = m_fenetre->findChild<QMessageBox*>(QStringLiteral("MessageEchec"));
    QVERIFY(boite);
    QVERIFY(boite->isVisible());
    QCOMPARE(boite->icon(), QMessageBox::Warning);
    // The worksheet's own test holds each cause's text; here the box shows its cause's.
    QCOMPARE(m_fenetre->Feuille().Echec(), EchecCalcul::DureeNulle);
    const std::string_view message = MessageEchec(EchecCalcul::DureeNulle);
    QVERIFY(!message.empty());
    QCOMPARE(boite->text(),
             QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    boite->close();
}

void TestSaisies::aFieldsContextMenuSpeaksTheLocalesLanguage_data()
{
    // The entries of a text field's menu, without their access keys and shortcuts, as Qt's
    // English texts and Debian's French catalogue give them.
    const QStringList anglais{"Undo",  "Redo",   "", "Cut",       "Copy",
                              "Paste", "Delete", "", "Select All"};
    const QStringList francais{"Annuler", "Rétablir",  "", "Couper",           "Copier",
                               "Coller",  "Supprimer", "", "Tout sélectionner"};
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("entrees");
    QTest::newRow("fr_FR") << QLocale(QStringLiteral("fr_FR")) << francais;
    // A French locale that has no catalogue of its own takes the language's.
    QTest::newRow("fr_CA") << QLocale(QStringLiteral("fr_CA")) << francais;
    QTest::newRow("C") << QLocale::c() << anglais;
    // The suite runs in a French locale and in the C locale, as the program would.
    QTest::newRow("system") << QLocale::system()
                            << (qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("fr"))
                                    ? francais
                                    : anglais);
}

void TestSaisies::aFieldsContextMenuSpeaksTheLocalesLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, entrees);
    QTranslator* traducteur = ChargerTraductionsQt(locale);
    const auto enlever = qScopeGuard([traducteur] {
        if (traducteur) {
            QCoreApplication::removeTranslator(traducteur);
            delete traducteur;
        }
    });
    // A right click in a field with some text, so that every entry applies.
    auto* champ = controle<QLineEdit>("Emprunt");
    saisir("Emprunt", QStringLiteral("100"));
    QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(5, 5),
                           champ->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(champ, &clic);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QStringList textes;
    for (QAction* action : menu->actions()) {
        textes << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    }
    menu->close();
    QCOMPARE(textes, entrees);
}

QTEST_MAIN(TestSaisies)
#include "test_saisies.moc"
