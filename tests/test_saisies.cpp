// SPDX-License-Identifier: GPL-3.0-or-later
// Entries and calculation as a user drives them: keystrokes, clicks and the keyboard, every input
// event emptying the results, every way of changing the unit a pick, the results and the failure
// box, and a field's context menu in the locale's language. Offscreen, run in a French locale, in
// the C locale (results with a point) and at twice the density.

#include "fenetres_essais.h"
#include "traductions.h"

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

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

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
    void everyControlAUserChangesHasARowOfInputEvents();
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
    // The list holds the worksheet's units in their order, whose texts its own test holds, and
    // shows the first.
    QCOMPARE(multi->count(), static_cast<int>(std::size(Unites)));
    for (int i = 0; i < multi->count(); ++i) {
        const std::string_view unite = Unites[static_cast<std::size_t>(i)].texte;
        QCOMPARE(multi->itemText(i), QString::fromUtf8(unite.data(), qsizetype(unite.size())));
    }
    QCOMPARE(multi->currentIndex(), 0);
    QVERIFY(!multi->isEditable());
    QCOMPARE(QApplication::focusWidget(), controle("Option1_2"));
    QCOMPARE(m_fenetre->Feuille().Variables().Multiplicateur, 12);
}

namespace {

/** An input event on a control, after a calculation in the insurance mode it needs, and the
 * worksheet's entries after it. */
struct EvenementSaisie
{
    const char* controle;
    bool modeTaux;
    double capital;
    double duree;
    int multiplicateur;
};

// A field gets a "1" typed at its end, the list a down arrow, a radio button a click.
constexpr EvenementSaisie EvenementsSaisie[] = {
    {"Emprunt", false, 1000001.0, 20.0, 12},  {"Pret", false, 100000.0, 20.0, 12},
    {"Duree", false, 100000.0, 201.0, 12},    {"Multi", false, 100000.0, 20.0, 1},
    {"Assutaux", true, 100000.0, 20.0, 12},   {"Assucout", false, 100000.0, 20.0, 12},
    {"Option1_1", false, 100000.0, 20.0, 12}, {"Option1_2", true, 100000.0, 20.0, 12},
};

} // namespace

void TestSaisies::everyControlAUserChangesHasARowOfInputEvents()
{
    // What a user changes is what a user can change or press, but for the buttons, which are
    // pressed and change no entry.
    QStringList sansLigne;
    for (const QWidget* widget : test::ControlesNommes(*m_fenetre)) {
        const QByteArray nom = widget->objectName().toUtf8();
        if (test::ActionnableParUtilisateur(*widget) && !qobject_cast<const QPushButton*>(widget) &&
            std::none_of(std::begin(EvenementsSaisie), std::end(EvenementsSaisie),
                         [&](const EvenementSaisie& e) { return nom == e.controle; })) {
            sansLigne << widget->objectName();
        }
    }
    QVERIFY2(sansLigne.isEmpty(), qPrintable(sansLigne.join(QLatin1Char(' '))));
}

void TestSaisies::inputEventsFeedTheWorksheetAndEmptyTheResults_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("modeTaux");
    QTest::addColumn<double>("capital");
    QTest::addColumn<double>("duree");
    QTest::addColumn<int>("multiplicateur");
    for (const EvenementSaisie& e : EvenementsSaisie) {
        QTest::newRow(e.controle) << QString::fromUtf8(e.controle) << e.modeTaux << e.capital
                                  << e.duree << e.multiplicateur;
    }
}

void TestSaisies::inputEventsFeedTheWorksheetAndEmptyTheResults()
{
    QFETCH(QString, nom);
    QFETCH(bool, modeTaux);
    QFETCH(double, capital);
    QFETCH(double, duree);
    QFETCH(int, multiplicateur);
    if (modeTaux) {
        QTest::mouseClick(controle("Option1_1"), Qt::LeftButton);
    }
    saisirPretType();
    calculer();
    QVERIFY(!resultatsVides());
    const VariablesFeuille avant = m_fenetre->Feuille().Variables();

    QWidget* cible = controle(nom.toUtf8().constData());
    if (qobject_cast<QComboBox*>(cible)) {
        QTest::keyClick(cible, Qt::Key_Down);
    } else if (qobject_cast<QLineEdit*>(cible)) {
        QTest::keyClick(cible, Qt::Key_End);
        QTest::keyClick(cible, Qt::Key_1);
    } else {
        QTest::mouseClick(cible, Qt::LeftButton);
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
    saisirPretType();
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
    saisirPretType();
    calculer();
    QTest::mouseClick(controle("Option1_1"), Qt::LeftButton);
    QVERIFY(controle<QRadioButton>("Option1_1")->isChecked());
    QVERIFY(controle("Assutaux")->isVisible());
    QVERIFY(!controle("Assucout")->isVisible());
    QVERIFY(resultatsVides());

    QTest::mouseClick(controle("Option1_2"), Qt::LeftButton);
    QVERIFY(controle("Assucout")->isVisible());
    QCOMPARE(controle<QLineEdit>("Assucout")->text(),
             QString::fromStdString(test::AssuranceMontantType));

    // A click on a label beside a button selects nothing.
    QTest::mouseClick(controle("Label4"), Qt::LeftButton);
    QVERIFY(controle<QRadioButton>("Option1_2")->isChecked());
}

void TestSaisies::arrowKeysSwitchTheInsuranceModeToo()
{
    saisirPretType();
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
    saisirPretType();
    calculer();
    auto* multi = controle<QComboBox>("Multi");
    multi->setFocus();
    const auto changer = [&](bool versMois) {
        if (geste == QLatin1String("souris")) {
            QTest::mouseClick(multi, Qt::LeftButton);
            QAbstractItemView* liste = multi->view();
            QTRY_VERIFY_WITH_TIMEOUT(liste->isVisible(), test::kAttente);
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
    QTest::addColumn<QStringList>("textes");
    const auto liste = [](const std::vector<std::string>& textes) {
        QStringList qtextes;
        for (const std::string& texte : textes) {
            qtextes << QString::fromStdString(texte);
        }
        return qtextes;
    };
    QTest::newRow("amount") << false << liste(test::TextesTypeMontant);
    QTest::newRow("rate") << true << liste(test::TextesTypeTaux);
}

void TestSaisies::calculerShowsTheResultsInTheirFields()
{
    QFETCH(bool, modeTaux);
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
    saisirPretType();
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
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMenu*>(QApplication::activePopupWidget()),
                             test::kAttente);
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
