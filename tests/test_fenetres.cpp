// SPDX-License-Identifier: GPL-3.0-or-later
// The two windows as a user drives them: keystrokes, clicks and the tab key, offscreen, run in a
// French locale, in the C locale (results with a point) and at twice the density. Every input
// event empties the results and every way of changing the unit is a pick; the layout is held
// against pixel boxes worked out by hand from the design's twips, and every control against the
// lines its frame actually draws; the About window, its mail link and the program's end.

#include "about.h"
#include "construction.h"
#include "disposition.h"
#include "fenetres_essais.h"
#include "tavrune.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

using namespace tavrune;

namespace {

/** Returns the rectangle inside the lines that a group box draws, found in its picture: from the
 * middle of each side inwards, past the first run of pixels that differ from the background. */
QRect InterieurDessine(QGroupBox& cadre)
{
    // In device pixels, so that a dense screen's drawing is the one looked at.
    const qreal densite = cadre.devicePixelRatioF();
    QImage image(cadre.size() * densite, QImage::Format_ARGB32);
    image.setDevicePixelRatio(densite);
    cadre.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QRgb fond = cadre.palette().color(QPalette::Window).rgb();
    const auto traverser = [&](QPoint depart, QPoint pas) {
        QPoint p = depart;
        while (image.rect().contains(p) && image.pixel(p) == fond) {
            p += pas;
        }
        while (image.rect().contains(p) && image.pixel(p) != fond) {
            p += pas;
        }
        return p;
    };
    const int x = image.width() / 2;
    const int y = image.height() / 2;
    const int haut = traverser({x, 0}, {0, 1}).y();
    const int bas = traverser({x, image.height() - 1}, {0, -1}).y();
    const int gauche = traverser({0, y}, {1, 0}).x();
    const int droite = traverser({image.width() - 1, y}, {-1, 0}).x();
    // The logical pixels wholly inside the lines.
    const auto dedans = [densite](int debut, int fin) {
        return std::pair(static_cast<int>(std::ceil(debut / densite)),
                         static_cast<int>(std::floor((fin + 1) / densite)) - 1);
    };
    const auto [x0, x1] = dedans(gauche, droite);
    const auto [y0, y1] = dedans(haut, bas);
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

/** Returns the relative luminance of a colour, as WCAG 2 defines it. */
double Luminance(QRgb couleur)
{
    const auto lineaire = [](int composante) {
        const double c = composante / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineaire(qRed(couleur)) + 0.7152 * lineaire(qGreen(couleur)) +
           0.0722 * lineaire(qBlue(couleur));
}

/** Returns the WCAG 2 contrast ratio of two colours, from 1 to 21. */
double Contraste(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/** What a region of a picture shows: its background, the most frequent colour, and the colour
 * that stands out most against it, the full colour of the text where the glyphs cover whole
 * pixels. */
struct Mesure
{
    QRgb fond = 0;
    QRgb trace = 0;
    double contraste = 1;
};

Mesure MesurerRegion(const QImage& image, const QRect& region)
{
    QHash<QRgb, int> frequences;
    const QRect dedans = region & image.rect();
    for (int y = dedans.top(); y <= dedans.bottom(); ++y) {
        for (int x = dedans.left(); x <= dedans.right(); ++x) {
            ++frequences[image.pixel(x, y) | 0xff000000];
        }
    }
    Mesure mesure;
    int plusFrequente = 0;
    for (auto it = frequences.cbegin(); it != frequences.cend(); ++it) {
        if (it.value() > plusFrequente) {
            plusFrequente = it.value();
            mesure.fond = it.key();
        }
    }
    mesure.trace = mesure.fond;
    for (auto it = frequences.cbegin(); it != frequences.cend(); ++it) {
        if (const double c = Contraste(it.key(), mesure.fond); c > mesure.contraste) {
            mesure.contraste = c;
            mesure.trace = it.key();
        }
    }
    return mesure;
}

/** A dark theme, as a dark GTK theme gives it to Qt: light texts on dark faces and fields. */
QPalette PaletteSombre()
{
    QPalette palette(QColor(53, 53, 53));
    const QColor texte(238, 238, 236);
    palette.setColor(QPalette::Window, QColor(53, 53, 53));
    palette.setColor(QPalette::WindowText, texte);
    palette.setColor(QPalette::Base, QColor(45, 45, 45));
    palette.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    palette.setColor(QPalette::Text, texte);
    palette.setColor(QPalette::Button, QColor(60, 60, 60));
    palette.setColor(QPalette::ButtonText, texte);
    palette.setColor(QPalette::Highlight, QColor(21, 83, 158));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(146, 149, 149));
    return palette;
}

} // namespace

namespace {

/** A font as the design gives it: its face, and its size in pixels at 96 dots per inch (a point
 * is 4/3 pixel). Size 0: the control shows no text. */
struct PoliceAttendue
{
    const char* face;
    int pixels;
    bool gras;
};

// Arial 9.75 pt bold -> 13 px; MS Sans Serif 8.25 pt (the windows' default) -> 11 px,
// 12 pt -> 16 px, 13.5 pt -> 18 px, 18 pt -> 24 px, 24 pt -> 32 px.
constexpr PoliceAttendue A13{"Arial", 13, true};
constexpr PoliceAttendue S11{"MS Sans Serif", 11, false};
constexpr PoliceAttendue S16{"MS Sans Serif", 16, false};
constexpr PoliceAttendue S18{"MS Sans Serif", 18, false};
constexpr PoliceAttendue S24{"MS Sans Serif", 24, false};
constexpr PoliceAttendue S32{"MS Sans Serif", 32, false};
constexpr PoliceAttendue SansTexte{"", 0, false};

/** A control as the design gives it, its box worked out by hand in pixels at 15 twips to a
 * pixel, rounded to the nearest: 240 -> 16, 550 -> 36.7 -> 37, 1700 -> 113.3 -> 113. */
struct ControleAttendu
{
    const char* nom;
    const char* classe;
    /** The group box that holds it; empty for the window's client area. */
    const char* conteneur;
    const char* texte;
    QRect boite;
    PoliceAttendue police;
    /** Invalid: the system's text colour. */
    QColor couleur = QColor();
};

const QColor Rouge(255, 0, 0);
const QColor Bleu(0, 0, 255);

// clang-format off
const ControleAttendu AttendusTavrune[] = {
    {"Frame1", "QGroupBox", "", "Calcul des mensualités", {16, 16, 657, 289}, A13},
    {"Label1", "QLabel", "Frame1", "Capital emprunté", {16, 40, 121, 17}, A13},
    {"Emprunt", "QLineEdit", "Frame1", "", {152, 37, 113, 21}, S11},
    {"Label2", "QLabel", "Frame1", "Taux annuel en %", {16, 70, 145, 17}, A13},
    {"Pret", "QLineEdit", "Frame1", "", {152, 70, 48, 21}, S11},
    {"Label3", "QLabel", "Frame1", "Durée de l'emprunt", {16, 100, 161, 17}, A13},
    {"Duree", "QLineEdit", "Frame1", "", {152, 100, 40, 21}, S11},
    {"Multi", "QComboBox", "Frame1", "année", {208, 100, 73, 21}, S11},
    {"Calculer", "QPushButton", "Frame1", "Calculer !", {320, 24, 169, 41}, S18},
    {"Command1", "QPushButton", "Frame1", "A Propos", {512, 24, 129, 41}, S18},
    {"Frame2", "QGroupBox", "Frame1", "Assurances", {16, 144, 273, 129}, A13},
    {"Label4", "QLabel", "Frame2", "Taux annuel en %", {8, 32, 89, 17}, S11},
    {"Option1_1", "QRadioButton", "Frame2", "", {104, 32, 17, 17}, S11},
    {"Assutaux", "QLineEdit", "Frame2", "", {128, 32, 105, 19}, S11},
    {"Label5", "QLabel", "Frame2", "ou", {40, 56, 17, 17}, S11},
    {"Label6", "QLabel", "Frame2", "Montant mensuel", {8, 88, 89, 17}, S11},
    {"Option1_2", "QRadioButton", "Frame2", "", {104, 88, 17, 17}, S11},
    {"Assucout", "QLineEdit", "Frame2", "", {128, 88, 105, 19}, S11},
    {"Frame3", "QGroupBox", "Frame1", "Résultats", {320, 72, 321, 201}, A13},
    {"Label7", "QLabel", "Frame3", "Mensualité hors assurance", {8, 20, 169, 17}, S11},
    {"Mens_HA", "QLineEdit", "Frame3", "", {208, 17, 105, 19}, S11},
    {"Label8", "QLabel", "Frame3", "Coût total des intérêts versés", {8, 50, 145, 17}, S11},
    {"Cout_Interet", "QLineEdit", "Frame3", "", {208, 47, 105, 19}, S11},
    {"Label12", "QLabel", "Frame3", "Assurance mensuelle", {8, 80, 137, 17}, S11},
    {"Assutext", "QLineEdit", "Frame3", "", {208, 77, 105, 19}, S11},
    {"Label9", "QLabel", "Frame3", "Mensualité assurance inclue", {8, 110, 137, 17}, S11},
    {"Mens_Assu", "QLineEdit", "Frame3", "", {208, 107, 105, 19}, S11},
    {"Label10", "QLabel", "Frame3", "Coût total du crédit (hors frais de dossier)", {8, 140, 209, 17}, S11},
    {"Coutotal", "QLineEdit", "Frame3", "", {208, 137, 105, 19}, S11},
    {"Label11", "QLabel", "Frame3", "Taux effectif global (TEG) en % l'an", {8, 170, 185, 17}, S11},
    {"Teff", "QLineEdit", "Frame3", "", {208, 167, 105, 19}, S11},
};

const ControleAttendu AttendusAbout[] = {
    {"Picture1", "QLabel", "", "", {8, 8, 201, 201}, SansTexte},
    {"Label1", "QLabel", "", "Tavrune", {272, 32, 185, 41}, S32, Rouge},
    {"Label2", "QLabel", "", "version 2   10/2009", {272, 88, 193, 25}, S16},
    {"Label3", "QLabel", "", "par l'équipe Tavrune", {272, 144, 273, 25}, S16, Bleu},
    {"Label4", "QLabel", "", "Si ce logiciel vous a plu, ou que vous souhaitez le voir évoluer, "
                             "n'hésitez pas à m'écrire", {24, 216, 513, 49}, S16},
    {"Label5", "QLabel", "", "tavrune@example.org", {120, 272, 289, 33}, S24, Rouge},
    {"CommandOK", "QPushButton", "", "OK", {368, 352, 153, 49}, S24},
    {"Label6", "QLabel", "", "Merci à Gaudrel pour toutes les suggestions et les améliorations",
     {48, 312, 489, 33}, S16, Bleu},
};
// clang-format on

/** Returns the rows of the window that is or is not the About window. */
std::span<const ControleAttendu> Attendus(bool about)
{
    return about ? std::span<const ControleAttendu>(AttendusAbout)
                 : std::span<const ControleAttendu>(AttendusTavrune);
}

/** Returns the text that a control shows, whatever its kind. */
QString TexteMontre(const QWidget& widget)
{
    if (auto* cadre = qobject_cast<const QGroupBox*>(&widget)) {
        return cadre->title();
    }
    if (auto* etiquette = qobject_cast<const QLabel*>(&widget)) {
        return etiquette->text();
    }
    if (auto* bouton = qobject_cast<const QAbstractButton*>(&widget)) {
        return bouton->text();
    }
    if (auto* champ = qobject_cast<const QLineEdit*>(&widget)) {
        return champ->text();
    }
    if (auto* liste = qobject_cast<const QComboBox*>(&widget)) {
        return liste->currentText();
    }
    return {};
}

/** Returns the controls of a window that the design names: its named descendants, without the
 * parts that Qt makes inside its widgets. */
QList<QWidget*> ControlesNommes(const QWidget& fenetre)
{
    QList<QWidget*> controles;
    for (QWidget* widget : fenetre.findChildren<QWidget*>()) {
        const QString nom = widget->objectName();
        // Hidden labels that only name their buddy for screen readers are no controls.
        const auto* etiquette = qobject_cast<const QLabel*>(widget);
        if (!nom.isEmpty() && !nom.startsWith(QLatin1String("qt_")) &&
            widget->window() == &fenetre &&
            !(etiquette && etiquette->buddy() && widget->isHidden())) {
            controles << widget;
        }
    }
    return controles;
}

/** Returns a widget's box in its window's coordinates. */
QRect BoiteDansFenetre(const QWidget& widget)
{
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

/** Returns the picture of a widget alone, without its children, in device pixels. */
QImage Rendu(QWidget& widget)
{
    const qreal densite = widget.devicePixelRatioF();
    QImage image(widget.size() * densite, QImage::Format_ARGB32);
    image.setDevicePixelRatio(densite);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

} // namespace

class TestFenetres : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsEmptyInAmountModeWithTheFocusInTheRadioGroup();
    void inputEventsFeedTheWorksheetAndEmptyTheResults_data();
    void inputEventsFeedTheWorksheetAndEmptyTheResults();
    void resultFieldsAreReadOnlyButSelectableAndRead();
    void switchingTheInsuranceModeKeepsTheHiddenFieldsText();
    void arrowKeysSwitchTheInsuranceModeToo();
    void everyWayOfChangingTheUnitIsAPick_data();
    void everyWayOfChangingTheUnitIsAPick();
    void calculerShowsTheSixResults_data();
    void calculerShowsTheSixResults();
    void aFailedCalculationLeavesTheFieldsEmptyAndSaysWhy();
    void everyControlSitsWhereTheDesignPutsIt_data();
    void everyControlSitsWhereTheDesignPutsIt();
    void resizingMovesNoControl();
    void tabCyclesThroughTheDesignOrder();
    void aProposKeepsOneAboutWindow();
    void aboutIsRebuiltAtItsDesignSizeAfterClosing();
    void theIconPointerShowsOverTheAddressBoxOnly();
    void theAddressOpensThroughXdgOpenAndSaysWhenNothingOpens_data();
    void theAddressOpensThroughXdgOpenAndSaysWhenNothingOpens();
    void theProgramRunsUntilItsLastWindowCloses();
    void aFieldsContextMenuSpeaksTheLocalesLanguage_data();
    void aFieldsContextMenuSpeaksTheLocalesLanguage();
    void everyTextAndRadioCircleStandsOutUnderADarkTheme();
    void everyControlHasTheBoxCaptionAndFontWorkedOutByHand_data();
    void everyControlHasTheBoxCaptionAndFontWorkedOutByHand();
    void eachWindowHoldsTheDesignsControlsAndNoOthers();
    void noControlCoversALabelsText();
    void tabCyclesThroughTheDesignOrderInBothInsuranceModes_data();
    void tabCyclesThroughTheDesignOrderInBothInsuranceModes();
    void everyControlHasAnAccessibleNameOfItsOwn();
    void eachFramesTopLineRunsThroughItsCaption_data();
    void eachFramesTopLineRunsThroughItsCaption();
    void theAddressPointerIsTheIconWithItsHotSpotInTheMiddle();
    void theMailBoxTextIsSelectableByMouseAndByKeyboard();
    void thePictureIsAtItsNaturalSizeAndTwiceItsPixelsOnlyAtTwiceTheDensity();
    void aProposBringsTheOpenAboutWindowToTheFront();


private:
    template <class T = QWidget> T* controle(const char* nom) const
    {
        return test::Controle<T>(*m_fenetre, nom);
    }
    void saisir(const char* nom, const QString& texte) { QTest::keyClicks(controle(nom), texte); }
    void saisirPret(const QString& assurance);
    void calculer() { QTest::mouseClick(controle<QPushButton>("Calculer"), Qt::LeftButton); }
    QStringList textesResultats() const { return test::TextesResultats(*m_fenetre); }
    bool resultatsVides() const { return test::ResultatsVides(*m_fenetre); }

    std::unique_ptr<Tavrune> m_fenetre;
};

void TestFenetres::init()
{
    m_fenetre = std::make_unique<Tavrune>();
    m_fenetre->show();
    m_fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_fenetre.get()));
}

void TestFenetres::cleanup()
{
    if (About* about = About::Ouverte()) {
        about->close();
    }
    m_fenetre.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestFenetres::saisirPret(const QString& assurance)
{
    saisir("Emprunt", QStringLiteral("100000"));
    saisir("Pret", QStringLiteral("3.5"));
    saisir("Duree", QStringLiteral("20"));
    saisir(controle<QRadioButton>("Option1_1")->isChecked() ? "Assutaux" : "Assucout", assurance);
}

void TestFenetres::startsEmptyInAmountModeWithTheFocusInTheRadioGroup()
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

void TestFenetres::inputEventsFeedTheWorksheetAndEmptyTheResults_data()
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

void TestFenetres::inputEventsFeedTheWorksheetAndEmptyTheResults()
{
    QFETCH(QString, evenement);
    QFETCH(bool, modeTaux);
    QFETCH(double, capital);
    QFETCH(double, duree);
    QFETCH(int, multiplicateur);
    if (modeTaux) {
        QTest::mouseClick(controle("Option1_1"), Qt::LeftButton);
    }
    saisirPret(modeTaux ? QStringLiteral("0.36") : QStringLiteral("30"));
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

void TestFenetres::resultFieldsAreReadOnlyButSelectableAndRead()
{
    saisirPret(QStringLiteral("30"));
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
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Taux effectif global (TEG) en % l'an"));
    QCOMPARE(accessible->text(QAccessible::Value), figure);
}

void TestFenetres::switchingTheInsuranceModeKeepsTheHiddenFieldsText()
{
    saisirPret(QStringLiteral("30"));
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

void TestFenetres::arrowKeysSwitchTheInsuranceModeToo()
{
    saisirPret(QStringLiteral("30"));
    calculer();
    controle("Option1_2")->setFocus();
    QTest::keyClick(controle("Option1_2"), Qt::Key_Up);
    QVERIFY(controle<QRadioButton>("Option1_1")->isChecked());
    QVERIFY(controle("Assutaux")->isVisible());
    QVERIFY(!controle("Assucout")->isVisible());
    QVERIFY(resultatsVides());
}

void TestFenetres::everyWayOfChangingTheUnitIsAPick_data()
{
    QTest::addColumn<QString>("geste");
    QTest::newRow("mouse") << "souris";
    QTest::newRow("down arrow") << "bas";
    QTest::newRow("end key") << "fin";
    QTest::newRow("wheel") << "molette";
    QTest::newRow("typed letter") << "lettre";
}

void TestFenetres::everyWayOfChangingTheUnitIsAPick()
{
    QFETCH(QString, geste);
    saisirPret(QStringLiteral("30"));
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

void TestFenetres::calculerShowsTheSixResults_data()
{
    QTest::addColumn<bool>("modeTaux");
    QTest::addColumn<QString>("assurance");
    QTest::addColumn<QStringList>("textes");
    QTest::newRow("amount") << false << "30"
                            << QStringList{"579,960",   "39 190,332", "30,000",
                                           "609,960",   "46 390,332", "4,0754"};
    QTest::newRow("rate") << true << "0.36"
                          << QStringList{"579,960", "39 190,332", "18,669",
                                         "598,629", "43 670,898", "3,8600"};
}

void TestFenetres::calculerShowsTheSixResults()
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
    saisirPret(assurance);
    calculer();
    QCOMPARE(textesResultats(), textes);
    // Twice in a row: the same texts, nothing emptied in between.
    calculer();
    QCOMPARE(textesResultats(), textes);
}

void TestFenetres::aFailedCalculationLeavesTheFieldsEmptyAndSaysWhy()
{
    saisir("Emprunt", QStringLiteral("100000"));
    saisir("Pret", QStringLiteral("3.5"));
    calculer();
    QVERIFY(resultatsVides());
    auto* boite = m_fenetre->findChild<QMessageBox*>(QStringLiteral("MessageEchec"));
    QVERIFY(boite);
    QVERIFY(boite->isVisible());
    QCOMPARE(boite->icon(), QMessageBox::Warning);
    QCOMPARE(boite->text(), QStringLiteral("Calcul impossible : la durée de l'emprunt est nulle."));
    boite->close();
}

void TestFenetres::everyControlSitsWhereTheDesignPutsIt_data()
{
    QTest::addColumn<bool>("about");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("boite");
    // A few boxes in pixels, worked out by hand from the design's twips at 15 to a pixel.
    const QHash<QString, QRect> boites{
        {"Tavrune/Frame1", {16, 16, 657, 289}},  {"Tavrune/Emprunt", {152, 37, 113, 21}},
        {"Tavrune/Multi", {208, 100, 73, 21}},   {"Tavrune/Calculer", {320, 24, 169, 41}},
        {"Tavrune/Option1_2", {104, 88, 17, 17}}, {"Tavrune/Frame3", {320, 72, 321, 201}},
        {"Tavrune/Teff", {208, 167, 105, 19}},   {"About/Picture1", {8, 8, 201, 201}},
        {"About/Label5", {120, 272, 289, 33}},   {"About/CommandOK", {368, 352, 153, 49}},
    };
    for (std::size_t i = 0; i < std::size(ControlesTavrune); ++i) {
        const QString nom = QStringLiteral("Tavrune/") + QString::fromUtf8(ControlesTavrune[i].nom);
        QTest::newRow(qPrintable(nom)) << false << static_cast<int>(i) << boites.value(nom);
    }
    for (std::size_t i = 0; i < std::size(ControlesAbout); ++i) {
        const QString nom = QStringLiteral("About/") + QString::fromUtf8(ControlesAbout[i].nom);
        QTest::newRow(qPrintable(nom)) << true << static_cast<int>(i) << boites.value(nom);
    }
}

void TestFenetres::everyControlSitsWhereTheDesignPutsIt()
{
    QFETCH(bool, about);
    QFETCH(int, index);
    QFETCH(QRect, boite);
    QWidget* fenetre = about ? static_cast<QWidget*>(About::Afficher()) : m_fenetre.get();
    const Controle& design = (about ? std::span<const Controle>(ControlesAbout)
                                    : std::span<const Controle>(ControlesTavrune))[index];
    QCOMPARE(fenetre->size(), about ? QSize(559, 409) : QSize(694, 326));

    auto* widget = fenetre->findChild<QWidget*>(QString::fromUtf8(design.nom));
    QVERIFY(widget);
    if (!boite.isNull()) {
        QCOMPARE(widget->geometry(), boite);
    }
    QCOMPARE(widget->geometry(), QRect(EnPixels(design.gauche), EnPixels(design.haut),
                                       EnPixels(design.largeur), EnPixels(design.hauteur)));
    const QWidget* conteneur = widget->parentWidget();
    QCOMPARE(conteneur == fenetre ? QString() : conteneur->objectName(),
             QString::fromUtf8(design.conteneur ? design.conteneur : ""));
    if (auto* cadre = qobject_cast<QGroupBox*>(widget->parentWidget())) {
        QVERIFY2(InterieurDessine(*cadre).contains(widget->geometry()),
                 qPrintable(QStringLiteral("%1 overlaps the lines of %2")
                                .arg(widget->objectName(), cadre->objectName())));
    }
    const QString texte = QString::fromUtf8(design.texte);
    if (auto* cadre = qobject_cast<QGroupBox*>(widget)) {
        QCOMPARE(cadre->title(), texte);
    } else if (auto* etiquette = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(etiquette->text(), texte);
        QCOMPARE(etiquette->focusPolicy(), Qt::NoFocus);
        // The text, wrapped as the label wraps it, is not cut off at the bottom of its box.
        const QRect besoin = QFontMetrics(etiquette->font())
                                 .boundingRect(QRect(0, 0, etiquette->width(), 10000),
                                               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texte);
        QVERIFY2(besoin.height() <= etiquette->height() && besoin.width() <= etiquette->width(),
                 qPrintable(QStringLiteral("%1 needs %2 x %3 px").arg(texte).arg(besoin.width()).arg(besoin.height())));
    } else if (auto* bouton = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(bouton->text(), texte);
    }
    const Police& police = design.police.famille ? design.police : PoliceFenetre;
    QCOMPARE(widget->font().pixelSize(), PointsEnPixels(police.points));
    QCOMPARE(widget->font().bold(), police.gras);
    if (design.couleur != Couleur::Systeme) {
        QCOMPARE(widget->palette().color(QPalette::WindowText),
                 design.couleur == Couleur::Rouge ? QColor(255, 0, 0) : QColor(0, 0, 255));
    }
}

void TestFenetres::resizingMovesNoControl()
{
    QList<QRect> avant;
    const QList<QWidget*> controles = m_fenetre->findChildren<QWidget*>();
    for (QWidget* widget : controles) {
        avant << widget->geometry();
    }
    m_fenetre->resize(1200, 900);
    QCoreApplication::processEvents();
    for (qsizetype i = 0; i < controles.size(); ++i) {
        QCOMPARE(controles[i]->geometry(), avant[i]);
    }
}

void TestFenetres::tabCyclesThroughTheDesignOrder()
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

void TestFenetres::aProposKeepsOneAboutWindow()
{
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(controle("Command1"), Qt::LeftButton);
    }
    const QWidgetList fenetres = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(fenetres.begin(), fenetres.end(),
                           [](QWidget* w) { return qobject_cast<About*>(w) && w->isVisible(); }),
             1);
    About* about = About::Ouverte();
    QVERIFY(about);
    QVERIFY(!about->parentWidget());
    QCOMPARE(about->windowTitle(), QStringLiteral("A Propos de Tavrune"));
    // The pictures come from the resources: the banknote at its natural size, and the icon.
    const QPixmap billet = about->findChild<QLabel*>(QStringLiteral("Picture1"))->pixmap();
    QCOMPARE(billet.deviceIndependentSize().toSize(), QSize(200, 197));
    QVERIFY(!about->windowIcon().isNull());
    QVERIFY(!m_fenetre->windowIcon().pixmap(32, 32).isNull());
    // Modeless: the main window still takes input.
    saisir("Emprunt", QStringLiteral("5"));
    QCOMPARE(m_fenetre->Feuille().Variables().Capital, 5.0);
}

void TestFenetres::aboutIsRebuiltAtItsDesignSizeAfterClosing()
{
    for (const bool parOk : {true, false}) {
        About* about = About::Afficher();
        about->resize(800, 600);
        if (parOk) {
            QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("CommandOK")),
                              Qt::LeftButton);
        } else {
            about->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!About::Ouverte());
        QTest::mouseClick(controle("Command1"), Qt::LeftButton);
        QVERIFY(About::Ouverte());
        QCOMPARE(About::Ouverte()->size(), QSize(559, 409));
        About::Ouverte()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void TestFenetres::theIconPointerShowsOverTheAddressBoxOnly()
{
    About* about = About::Afficher();
    auto* adresse = about->findChild<QLabel*>(QStringLiteral("Label5"));
    QCOMPARE(adresse->text(), QStringLiteral("tavrune@example.org"));
    QCOMPARE(adresse->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(about->cursor().shape(), Qt::ArrowCursor);
}

void TestFenetres::theAddressOpensThroughXdgOpenAndSaysWhenNothingOpens_data()
{
    // The stand-in xdg-open's exit status, -1 for none on PATH; whether the About window is
    // closed while xdg-open still runs; the window that shows the box, empty for none.
    QTest::addColumn<int>("statut");
    QTest::addColumn<bool>("aboutFermeAvant");
    QTest::addColumn<QString>("boiteSur");
    QTest::newRow("status 0") << 0 << false << "";
    QTest::newRow("status 3, no method") << 3 << false << "About";
    QTest::newRow("status 4, program failed") << 4 << false << "About";
    QTest::newRow("no xdg-open") << -1 << false << "About";
    QTest::newRow("status 4 after About closed") << 4 << true << "Tavrune";
    QTest::newRow("status 0 after About closed") << 0 << true << "";
}

void TestFenetres::theAddressOpensThroughXdgOpenAndSaysWhenNothingOpens()
{
#if !defined(Q_OS_UNIX) || defined(Q_OS_DARWIN)
    QSKIP("the desktop opens links through xdg-open on Linux only");
#endif
    QFETCH(int, statut);
    QFETCH(bool, aboutFermeAvant);
    QFETCH(QString, boiteSur);
    // The stand-in notes its arguments, then waits until the test lets it end: a window that
    // waited for it would only get its click back once it had given up, after ten seconds.
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString chemin = dossier.path();
    const QByteArray ancienPath = qgetenv("PATH");
    const auto remettre = qScopeGuard([&] { qputenv("PATH", ancienPath); });
    if (statut >= 0) {
        QFile script(chemin + QStringLiteral("/xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "printf '%s\\n' \"$*\" >> '%1/liens'\n"
                                    "i=0\n"
                                    "while [ ! -e '%1/fin' ] && [ $i -lt 200 ]; do sleep 0.05; "
                                    "i=$((i + 1)); done\n"
                                    "touch '%1/fini'\n"
                                    "exit %2\n")
                         .arg(chemin)
                         .arg(statut)
                         .toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", chemin.toUtf8() + ':' + ancienPath);
    } else {
        qputenv("PATH", chemin.toUtf8());
    }
    const auto lire = [&](const char* nom) {
        QFile fichier(chemin + QLatin1Char('/') + QLatin1String(nom));
        return fichier.open(QIODevice::ReadOnly) ? QString::fromUtf8(fichier.readAll()) : QString();
    };
    const auto boites = [] {
        QList<QMessageBox*> trouvees;
        for (QWidget* fenetre : QApplication::topLevelWidgets()) {
            if (auto* boite = qobject_cast<QMessageBox*>(fenetre);
                boite && boite->objectName() == QLatin1String("MessageMessagerie")) {
                trouvees << boite;
            }
        }
        return trouvees;
    };

    About* about = About::Afficher();
    auto* adresse = about->findChild<QLabel*>(QStringLiteral("Label5"));
    // On the empty part of the box, right of the address.
    QTest::mouseClick(adresse, Qt::LeftButton, {},
                      QPoint(adresse->width() - 3, adresse->height() / 2));
    if (statut >= 0) {
        QTRY_COMPARE(lire("liens"), QStringLiteral("mailto:tavrune@example.org\n"));
        QVERIFY(!QFile::exists(chemin + QStringLiteral("/fini")));
        QVERIFY(boites().isEmpty());
        QVERIFY(about->isVisible());
        if (aboutFermeAvant) {
            about->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!About::Ouverte());
        }
        QFile fin(chemin + QStringLiteral("/fin"));
        QVERIFY(fin.open(QIODevice::WriteOnly));
    }
    // Whatever the outcome, xdg-open is let go once it has ended.
    QTRY_VERIFY(qApp->findChildren<QProcess*>().isEmpty());
    QCoreApplication::processEvents();

    const QList<QMessageBox*> trouvees = boites();
    if (boiteSur.isEmpty()) {
        QVERIFY(trouvees.isEmpty());
        return;
    }
    QCOMPARE(trouvees.size(), 1);
    QMessageBox* boite = trouvees.first();
    QCOMPARE(boite->parentWidget()->objectName(), boiteSur);
    QVERIFY(boite->isVisible());
    QCOMPARE(boite->windowModality(), Qt::WindowModal);
    QCOMPARE(boite->icon(), QMessageBox::Information);
    QCOMPARE(
        boite->text(),
        QStringLiteral("Aucune messagerie n'a pu être ouverte : écrivez à tavrune@example.org"));
    QVERIFY(boite->textInteractionFlags() & Qt::TextSelectableByMouse);
    if (boiteSur == QLatin1String("About")) {
        // Modal to the About window only: the main window still takes input.
        saisir("Emprunt", QStringLiteral("5"));
        QCOMPARE(m_fenetre->Feuille().Variables().Capital, 5.0);
    }
    boite->close();
}

void TestFenetres::theProgramRunsUntilItsLastWindowCloses()
{
    QTest::mouseClick(controle("Command1"), Qt::LeftButton);
    QPointer<About> about = About::Ouverte();
    Tavrune* fenetre = m_fenetre.release();
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    bool aboutEncoreOuvert = false;
    bool aboutFerme = false;
    QTimer::singleShot(0, fenetre, &QWidget::close);
    QTimer::singleShot(100, about, [&] {
        aboutEncoreOuvert = about && about->isVisible();
        aboutFerme = true;
        about->close();
    });
    // A safety net: the loop would otherwise run for ever if the program did not end.
    bool filet = false;
    QTimer::singleShot(10000, qApp, [&] {
        filet = true;
        QCoreApplication::quit();
    });
    QApplication::exec();
    QVERIFY(aboutEncoreOuvert);
    QVERIFY(aboutFerme);
    QVERIFY(!filet);
}

void TestFenetres::aFieldsContextMenuSpeaksTheLocalesLanguage_data()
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

void TestFenetres::aFieldsContextMenuSpeaksTheLocalesLanguage()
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

void TestFenetres::everyTextAndRadioCircleStandsOutUnderADarkTheme()
{
    // The measure itself, against published figures: black on white 21, red on white 4.00,
    // blue on white 8.59.
    QCOMPARE(qRound(Contraste(qRgb(0, 0, 0), qRgb(255, 255, 255)) * 100), 2100);
    QCOMPARE(qRound(Contraste(qRgb(255, 0, 0), qRgb(255, 255, 255)) * 100), 400);
    QCOMPARE(qRound(Contraste(qRgb(0, 0, 255), qRgb(255, 255, 255)) * 100), 859);

    const QPalette claire = QApplication::palette();
    const auto remettre = qScopeGuard([&] { QApplication::setPalette(claire); });
    // The main window is already open when the theme turns dark; the About window is built
    // under it.
    QApplication::setPalette(PaletteSombre());
    QCoreApplication::processEvents();
    saisirPret(QStringLiteral("30"));
    calculer();
    QVERIFY(!resultatsVides());
    About* about = About::Afficher();

    QStringList echecs;
    const auto verifier = [&](QWidget& fenetre, std::span<const Controle> table) {
        const qreal densite = fenetre.devicePixelRatioF();
        const QImage image = fenetre.grab().toImage();
        const auto enPixels = [&](QWidget* widget, QRect r) {
            const QRect dansFenetre(widget->mapTo(&fenetre, r.topLeft()), r.size());
            return QRect((QPointF(dansFenetre.topLeft()) * densite).toPoint(),
                         (QSizeF(dansFenetre.size()) * densite).toSize());
        };
        for (const Controle& design : table) {
            auto* widget = fenetre.findChild<QWidget*>(QString::fromUtf8(design.nom));
            QVERIFY(widget);
            if (!widget->isVisible()) {
                continue;
            }
            QRect region;
            double seuil = 4.5;
            switch (design.genre) {
            case Genre::Cadre: {
                // The caption, on the top line of the frame.
                const QFontMetrics mesures(widget->font());
                const auto* cadre = static_cast<QGroupBox*>(widget);
                region =
                    QRect(8, 0, mesures.horizontalAdvance(cadre->title()) + 4, mesures.height());
                break;
            }
            case Genre::Etiquette:
            case Genre::Lien:
                // Where the text lies, clear of a field that overlaps the label's box.
                region = QFontMetrics(widget->font())
                             .boundingRect(widget->rect(),
                                           Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                           QString::fromUtf8(design.texte)) &
                         widget->rect();
                break;
            case Genre::Champ:
            case Genre::Resultat:
                region = widget->rect().adjusted(3, 3, -3, -3);
                break;
            case Genre::Bouton:
                region = widget->rect().adjusted(5, 5, -5, -5);
                break;
            case Genre::Liste:
                region = widget->rect().adjusted(3, 3, -widget->height(), -3);
                break;
            case Genre::Option: {
                // The ring of the circle, against the face around the button.
                auto* option = static_cast<QRadioButton*>(widget);
                QStyleOptionButton style;
                style.initFrom(option);
                const QRect cercle = option->style()->subElementRect(
                    QStyle::SE_RadioButtonIndicator, &style, option);
                const QRect cercleImage = enPixels(option, cercle);
                const Mesure face =
                    MesurerRegion(image, enPixels(option, option->rect().adjusted(-3, -3, 3, 3)));
                const QPointF centre = QRectF(cercleImage).center();
                const double rayon = cercleImage.width() / 2.0;
                double meilleur = 1;
                for (int y = cercleImage.top(); y <= cercleImage.bottom(); ++y) {
                    for (int x = cercleImage.left(); x <= cercleImage.right(); ++x) {
                        const double d = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
                        if (d >= rayon - 2 * densite && d <= rayon) {
                            meilleur = std::max(meilleur, Contraste(image.pixel(x, y), face.fond));
                        }
                    }
                }
                if (meilleur < 3) {
                    echecs << QStringLiteral("%1/%2 circle %3:1")
                                  .arg(fenetre.objectName(), design.nom)
                                  .arg(meilleur, 0, 'f', 2);
                }
                continue;
            }
            case Genre::Image:
                continue;
            }
            const Mesure mesure = MesurerRegion(image, enPixels(widget, region));
            if (mesure.contraste < seuil) {
                echecs << QStringLiteral("%1/%2 %3 on %4, %5:1")
                              .arg(fenetre.objectName(), design.nom, QColor(mesure.trace).name(),
                                   QColor(mesure.fond).name())
                              .arg(mesure.contraste, 0, 'f', 2);
            }
        }
    };
    verifier(*m_fenetre, ControlesTavrune);
    // The other insurance field, in the other mode, with the keyboard's focus on the radio
    // group, which the style marks on the circle.
    QTest::mouseClick(controle("Option1_1"), Qt::LeftButton);
    saisir("Assutaux", QStringLiteral("0.36"));
    calculer();
    QVERIFY(!resultatsVides());
    controle("Command1")->setFocus();
    QTest::keyClick(controle("Command1"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), controle("Option1_1"));
    verifier(*m_fenetre, ControlesTavrune);
    verifier(*about, ControlesAbout);
    QVERIFY2(echecs.isEmpty(), qPrintable(echecs.join(QStringLiteral("; "))));

    // Back on a light theme, the design's colours come back exactly: the pure red and blue are
    // painted.
    QApplication::setPalette(claire);
    QCoreApplication::processEvents();
    const QImage image = about->grab().toImage();
    for (const char* nom : {"Label1", "Label3", "Label5", "Label6"}) {
        auto* etiquette = about->findChild<QLabel*>(QString::fromUtf8(nom));
        const QRect texte =
            QFontMetrics(etiquette->font())
                .boundingRect(etiquette->rect(), Qt::AlignLeft | Qt::AlignTop, etiquette->text());
        const QRect region(etiquette->mapTo(about, texte.topLeft()) * about->devicePixelRatioF(),
                           texte.size() * about->devicePixelRatioF());
        const QRgb attendue = qstrcmp(nom, "Label3") == 0 || qstrcmp(nom, "Label6") == 0
                                  ? qRgb(0, 0, 255)
                                  : qRgb(255, 0, 0);
        // The cores of the glyphs, wholly covered, show the colour itself.
        int pleins = 0;
        for (int y = region.top(); y <= region.bottom(); ++y) {
            for (int x = region.left(); x <= region.right(); ++x) {
                pleins += (image.pixel(x, y) | 0xff000000) == attendue;
            }
        }
        QVERIFY2(pleins >= 20, nom);
    }

    // And the radio buttons are the style's own, pixel for pixel: each paints as a stock radio
    // button of the same text, font, size and state, both drawn without their background.
    controle("Emprunt")->setFocus();
    for (const char* nom : {"Option1_1", "Option1_2"}) {
        auto* option = controle<QRadioButton>(nom);
        QRadioButton stock(option->text());
        stock.setFont(option->font());
        stock.setPalette(option->palette());
        stock.setChecked(option->isChecked());
        stock.resize(option->size());
        const auto peindre = [](QWidget& bouton) {
            QImage image(bouton.size(), QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            bouton.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        QVERIFY2(peindre(*option) == peindre(stock), nom);
    }
}

void TestFenetres::everyControlHasTheBoxCaptionAndFontWorkedOutByHand_data()
{
    QTest::addColumn<bool>("about");
    QTest::addColumn<int>("index");
    for (const bool about : {false, true}) {
        const std::span<const ControleAttendu> attendus = Attendus(about);
        for (std::size_t i = 0; i < attendus.size(); ++i) {
            QTest::addRow("%s/%s", about ? "About" : "Tavrune", attendus[i].nom)
                << about << static_cast<int>(i);
        }
    }
}

void TestFenetres::everyControlHasTheBoxCaptionAndFontWorkedOutByHand()
{
    QFETCH(bool, about);
    QFETCH(int, index);
    const ControleAttendu& attendu = Attendus(about)[index];
    QWidget* fenetre = about ? static_cast<QWidget*>(About::Afficher()) : m_fenetre.get();
    QCOMPARE(fenetre->objectName(), about ? QStringLiteral("About") : QStringLiteral("Tavrune"));
    // 10410 x 4890 and 8385 x 6135 twips.
    QCOMPARE(fenetre->size(), about ? QSize(559, 409) : QSize(694, 326));
    QCOMPARE(fenetre->windowTitle(),
             about ? QStringLiteral("A Propos de Tavrune") : QStringLiteral("Tavrune"));

    QWidget* widget = fenetre->findChild<QWidget*>(QString::fromUtf8(attendu.nom));
    QVERIFY(widget);
    QVERIFY2(widget->inherits(attendu.classe), widget->metaObject()->className());
    QCOMPARE(widget->geometry(), attendu.boite);
    const QWidget* conteneur = widget->parentWidget();
    QCOMPARE(conteneur == fenetre ? QString() : conteneur->objectName(),
             QString::fromUtf8(attendu.conteneur));
    QCOMPARE(TexteMontre(*widget), QString::fromUtf8(attendu.texte));
    if (auto* etiquette = qobject_cast<QLabel*>(widget)) {
        // From the top-left corner of the box, wrapped at word boundaries within its width.
        QCOMPARE(etiquette->alignment(), Qt::AlignLeft | Qt::AlignTop);
        QCOMPARE(etiquette->wordWrap(), attendu.police.pixels != 0);
    }
    if (attendu.police.pixels == 0) {
        return;
    }
    const QFont police = widget->font();
    QCOMPARE(police.pixelSize(), attendu.police.pixels);
    QCOMPARE(police.weight(), attendu.police.gras ? QFont::Bold : QFont::Normal);
    QVERIFY(!police.italic() && !police.underline() && !police.strikeOut());
    // The design's face, or the metric-compatible face that stands in for it.
    const QString famille = QFontInfo(police).family();
    QVERIFY2(famille == QLatin1String(attendu.police.face) ||
                 famille == QLatin1String("Liberation Sans"),
             qPrintable(famille));
    const QColor couleur = attendu.couleur.isValid()
                               ? attendu.couleur
                               : QApplication::palette(widget).color(QPalette::WindowText);
    QCOMPARE(widget->palette().color(QPalette::WindowText), couleur);
}

void TestFenetres::eachWindowHoldsTheDesignsControlsAndNoOthers()
{
    for (QWidget* fenetre :
         {static_cast<QWidget*>(m_fenetre.get()), static_cast<QWidget*>(About::Afficher())}) {
        QStringList construits;
        for (const QWidget* widget : ControlesNommes(*fenetre)) {
            construits << widget->objectName();
        }
        QStringList attendus;
        for (const ControleAttendu& attendu : Attendus(fenetre != m_fenetre.get())) {
            attendus << QString::fromUtf8(attendu.nom);
        }
        construits.sort();
        attendus.sort();
        QCOMPARE(construits, attendus);
    }
}

void TestFenetres::noControlCoversALabelsText()
{
    for (QWidget* fenetre :
         {static_cast<QWidget*>(m_fenetre.get()), static_cast<QWidget*>(About::Afficher())}) {
        const QList<QWidget*> controles = ControlesNommes(*fenetre);
        for (const QWidget* widget : controles) {
            const auto* etiquette = qobject_cast<const QLabel*>(widget);
            if (!etiquette || etiquette->text().isEmpty()) {
                continue;
            }
            // The text as the label lays it out: from its top-left corner, wrapped in its width.
            const QRect texte = QFontMetrics(etiquette->font())
                                    .boundingRect(etiquette->contentsRect(),
                                                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                                  etiquette->text())
                                    .translated(etiquette->mapTo(fenetre, QPoint(0, 0)));
            for (const QWidget* autre : controles) {
                if (autre == widget || qobject_cast<const QGroupBox*>(autre)) {
                    continue;
                }
                QVERIFY2(!BoiteDansFenetre(*autre).intersects(texte),
                         qPrintable(QStringLiteral("%1 covers the text of %2 (%3 px from the left)")
                                        .arg(autre->objectName(), widget->objectName())
                                        .arg(texte.left())));
            }
        }
    }
}

void TestFenetres::tabCyclesThroughTheDesignOrderInBothInsuranceModes_data()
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

void TestFenetres::tabCyclesThroughTheDesignOrderInBothInsuranceModes()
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

void TestFenetres::everyControlHasAnAccessibleNameOfItsOwn()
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

void TestFenetres::eachFramesTopLineRunsThroughItsCaption_data()
{
    QTest::addColumn<QString>("nom");
    QTest::newRow("Frame1") << "Frame1";
    QTest::newRow("Frame2") << "Frame2";
    QTest::newRow("Frame3") << "Frame3";
}

void TestFenetres::eachFramesTopLineRunsThroughItsCaption()
{
    QFETCH(QString, nom);
    auto* cadre = controle<QGroupBox>(nom.toUtf8().constData());
    const QImage image = Rendu(*cadre);
    const QRgb fond = cadre->palette().color(QPalette::Window).rgb();
    const auto encre = [&](int x, int y) { return image.pixel(x, y) != fond; };
    // The top line, met going down the middle of the box.
    const int milieu = image.width() / 2;
    int ligne = 0;
    while (ligne < image.height() / 2 && !encre(milieu, ligne)) {
        ++ligne;
    }
    QVERIFY(ligne < image.height() / 2);
    // The caption: whatever is drawn above that line, then its whole height.
    int gauche = image.width();
    int droite = -1;
    int haut = ligne;
    for (int y = 0; y < ligne; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (encre(x, y)) {
                gauche = std::min(gauche, x);
                droite = std::max(droite, x);
                haut = std::min(haut, y);
            }
        }
    }
    QVERIFY2(droite >= 0, "nothing is drawn above the top line");
    int bas = -1;
    for (int y = 0; y < image.height() / 2; ++y) {
        for (int x = gauche; x <= droite; ++x) {
            if (encre(x, y)) {
                bas = y;
            }
        }
    }
    // The line meets the caption between its top and its bottom, near its middle...
    QVERIFY2(haut < ligne && ligne < bas,
             qPrintable(QStringLiteral("caption %1 to %2, line %3").arg(haut).arg(bas).arg(ligne)));
    QVERIFY2(std::abs(2 * ligne - (haut + bas)) <= (bas - haut) / 2,
             qPrintable(QStringLiteral("caption %1 to %2, line %3").arg(haut).arg(bas).arg(ligne)));
    // ...and stops short of it on both sides, past the corner, so that the caption is read
    // on the box's background.
    QVERIFY(!encre(gauche - 1, ligne));
    QVERIFY(!encre(droite + 1, ligne));
    QVERIFY(encre(gauche - 4 * cadre->devicePixelRatioF(), ligne));
    QVERIFY(encre(droite + 4 * cadre->devicePixelRatioF(), ligne));
    QVERIFY(gauche > 2 * cadre->devicePixelRatioF());
}

void TestFenetres::theAddressPointerIsTheIconWithItsHotSpotInTheMiddle()
{
    About* about = About::Afficher();
    const QCursor pointeur = about->findChild<QLabel*>(QStringLiteral("Label5"))->cursor();
    QCOMPARE(pointeur.shape(), Qt::BitmapCursor);
    // The 32-pixel icon, drawn at the screen's density, with its hot spot at (16, 16).
    const QPixmap image = pointeur.pixmap();
    QCOMPARE(image.deviceIndependentSize().toSize(), QSize(32, 32));
    QCOMPARE(image.devicePixelRatio(), about->devicePixelRatioF());
    QCOMPARE(pointeur.hotSpot(), QPoint(16, 16));
    // Not an arrow drawn as a bitmap: the icon's own pixels, in the icon's colours.
    const QString fichier = about->devicePixelRatioF() > 1
                                ? QStringLiteral(":/tavrune/icone-64.png")
                                : QStringLiteral(":/tavrune/icone.png");
    QImage icone(fichier);
    icone.setDevicePixelRatio(about->devicePixelRatioF());
    QCOMPARE(image.toImage().convertToFormat(QImage::Format_ARGB32),
             icone.convertToFormat(QImage::Format_ARGB32));
}

void TestFenetres::theMailBoxTextIsSelectableByMouseAndByKeyboard()
{
    // Without xdg-open on PATH nothing can open the link, and the box says where to write.
    QTemporaryDir vide;
    QVERIFY(vide.isValid());
    const QByteArray ancienPath = qgetenv("PATH");
    const auto remettre = qScopeGuard([&] { qputenv("PATH", ancienPath); });
    qputenv("PATH", vide.path().toUtf8());
    About* about = About::Afficher();
    QTest::mouseClick(about->findChild<QLabel*>(QStringLiteral("Label5")), Qt::LeftButton);
    QMessageBox* boite = nullptr;
    QTRY_VERIFY((boite = about->findChild<QMessageBox*>(QStringLiteral("MessageMessagerie"))));
    QVERIFY(QTest::qWaitForWindowExposed(boite));
    QLabel* texte = nullptr;
    for (QLabel* etiquette : boite->findChildren<QLabel*>()) {
        if (etiquette->text().contains(QString::fromUtf8(AdresseContact))) {
            texte = etiquette;
        }
    }
    QVERIFY(texte);
    const QString attendu =
        QStringLiteral("Aucune messagerie n'a pu être ouverte : écrivez à tavrune@example.org");
    QCOMPARE(texte->text(), attendu);
    // A click puts the text cursor into the text; from there the keyboard selects, then
    // copies.
    const QRect lignes =
        QFontMetrics(texte->font())
            .boundingRect(texte->contentsRect(), texte->alignment() | Qt::TextWordWrap, attendu);
    QTest::mouseClick(texte, Qt::LeftButton, {}, lignes.topLeft() + QPoint(1, 2));
    QCOMPARE(QApplication::focusWidget(), texte);
    // The text wraps: from the start of its first line to the end of its last.
    QTest::keyClick(texte, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(texte, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(texte->selectedText(), attendu);
    QTest::keyClick(texte, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), attendu);
    // The mouse selects a word with a double click.
    QTest::mouseClick(texte, Qt::LeftButton, {}, lignes.center());
    QVERIFY(texte->selectedText().isEmpty());
    QTest::mouseDClick(texte, Qt::LeftButton, {}, lignes.center());
    QVERIFY2(!texte->selectedText().isEmpty() &&
                 !texte->selectedText().contains(QLatin1Char(' ')) &&
                 attendu.contains(texte->selectedText()),
             qPrintable(texte->selectedText()));
    boite->close();
}

void TestFenetres::thePictureIsAtItsNaturalSizeAndTwiceItsPixelsOnlyAtTwiceTheDensity()
{
    About* about = About::Afficher();
    auto* image = about->findChild<QLabel*>(QStringLiteral("Picture1"));
    const qreal densite = about->devicePixelRatioF();
    const bool dense = densite > 1;
    const QPixmap billet = image->pixmap();
    QCOMPARE(billet.deviceIndependentSize().toSize(), QSize(200, 197));
    QCOMPARE(billet.size(), dense ? QSize(400, 394) : QSize(200, 197));
    // Drawn unscaled from the top-left corner: a strip of the window-background colour one
    // pixel wide on the right and four high at the bottom.
    const QImage rendu = Rendu(*image).convertToFormat(QImage::Format_ARGB32);
    const QImage attendu = billet.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb fond = image->palette().color(QPalette::Base).rgb();
    QCOMPARE(QColor(fond), QApplication::palette().color(QPalette::Base));
    int differents = 0;
    for (int y = 0; y < rendu.height(); ++y) {
        for (int x = 0; x < rendu.width(); ++x) {
            const QRgb voulu = attendu.rect().contains(x, y) ? attendu.pixel(x, y) : fond;
            differents += rendu.pixel(x, y) != voulu;
        }
    }
    QCOMPARE(rendu.size(), QSize(201, 201) * densite);
    QCOMPARE(differents, 0);
}

void TestFenetres::aProposBringsTheOpenAboutWindowToTheFront()
{
    QTest::mouseClick(controle("Command1"), Qt::LeftButton);
    About* about = About::Ouverte();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowActive(about));
    m_fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_fenetre.get()));
    QTest::mouseClick(controle("Command1"), Qt::LeftButton);
    QCOMPARE(About::Ouverte(), about);
    QVERIFY(QTest::qWaitForWindowActive(about));
}

QTEST_MAIN(TestFenetres)
#include "test_fenetres.moc"
