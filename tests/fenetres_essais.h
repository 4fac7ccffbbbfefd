// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window suites share: finding a control by name and reading the result fields; one
// table for each window, written by hand from the design, of what the window and each of its
// controls must be (kind, container, text, box in pixels, font, colour, tab stop, the words of its
// accessible name), which every layout, tab and name test reads; the main window opened afresh for
// each test, with what a user does to it.

#include "about.h"
#include "tavrune.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace tavrune::test {

/** Returns the control of that name and kind in fenetre; a test that names a missing one stops. */
template <class T = QWidget> T* Controle(const QWidget& fenetre, const char* nom)
{
    T* widget = fenetre.findChild<T*>(QString::fromUtf8(nom));
    if (!widget) {
        qFatal("no control %s", nom);
    }
    return widget;
}

/** Returns the texts of the result fields, in the order of NomsResultats. */
inline QStringList TextesResultats(const QWidget& fenetre)
{
    QStringList textes;
    for (const char* nom : NomsResultats) {
        textes << Controle<QLineEdit>(fenetre, nom)->text();
    }
    return textes;
}

/** Returns whether every result field is empty. */
inline bool ResultatsVides(const QWidget& fenetre)
{
    const QStringList textes = TextesResultats(fenetre);
    return std::all_of(textes.begin(), textes.end(), [](const QString& t) { return t.isEmpty(); });
}

/** A font as the design gives it: its face, and its size in pixels at 96 dots per inch (a point
 * is 4/3 pixel). */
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

/** The insurance mode in which a control is a stop of the tab cycle. */
enum class Mode
{
    Les2,
    Taux,
    Montant
};

constexpr int PasDArret = -1;

/** A control as the design gives it, its box worked out by hand in pixels at 15 twips to a
 * pixel, rounded to the nearest: 240 -> 16, 550 -> 36.7 -> 37, 1700 -> 113.3 -> 113. */
struct ControleAttendu
{
    const char* nom;
    const char* classe;
    /** The group box that holds it, empty for the window's client area; nullptr on the row of
     * the window itself, whose box gives the client area's size and whose text is its caption. */
    const char* conteneur;
    const char* texte;
    QRect boite;
    PoliceAttendue police;
    /** Its place in the tab cycle, from the window's first stop at 0; PasDArret for none. */
    int arret = PasDArret;
    /** The row whose text its accessible name says: the label on its row, or its own caption. */
    const char* nommePar = nullptr;
    /** The words that its accessible name says besides, whatever their case. */
    QStringList motsDuNom = {};
    /** The insurance mode in which it is its stop. */
    Mode mode = Mode::Les2;
    /** Invalid: the system's text colour. */
    QColor couleur = QColor();
};

inline const QColor Rouge(255, 0, 0);
inline const QColor Bleu(0, 0, 255);

// Name, class, container, text, box, font, tab stop, the row whose text names it, the words of
// its name besides, the insurance mode of its stop, colour. The radio group is one stop, on its
// selected button, and the hidden insurance field is none: the button and the field of each mode
// share a stop.
// clang-format off
inline const ControleAttendu AttendusTavrune[] = {
    // 10410 x 4890 twips.
    {"Tavrune", "tavrune::Tavrune", nullptr, "Tavrune", {0, 0, 694, 326}, S11},
    {"Frame1", "QGroupBox", "", "Calcul des mensualités", {16, 16, 657, 289}, A13},
    {"Label1", "QLabel", "Frame1", "Capital emprunté", {16, 40, 121, 17}, A13},
    {"Emprunt", "QLineEdit", "Frame1", "", {152, 37, 113, 21}, S11, 1, "Label1"},
    {"Label2", "QLabel", "Frame1", "Taux annuel en %", {16, 70, 145, 17}, A13},
    {"Pret", "QLineEdit", "Frame1", "", {152, 70, 48, 21}, S11, 2, "Label2"},
    {"Label3", "QLabel", "Frame1", "Durée de l'emprunt", {16, 100, 161, 17}, A13},
    {"Duree", "QLineEdit", "Frame1", "", {152, 100, 40, 21}, S11, 3, "Label3"},
    {"Multi", "QComboBox", "Frame1", "année", {208, 100, 73, 21}, S11, 12, nullptr, {"unité"}},
    {"Calculer", "QPushButton", "Frame1", "Calculer !", {320, 24, 169, 41}, S18, 5, "Calculer"},
    {"Command1", "QPushButton", "Frame1", "A Propos", {512, 24, 129, 41}, S18, 13, "Command1"},
    {"Frame2", "QGroupBox", "Frame1", "Assurances", {16, 144, 273, 129}, A13},
    {"Label4", "QLabel", "Frame2", "Taux annuel en %", {8, 32, 89, 17}, S11},
    {"Option1_1", "QRadioButton", "Frame2", "", {104, 32, 17, 17}, S11,
     0, nullptr, {"assurance", "taux"}, Mode::Taux},
    {"Assutaux", "QLineEdit", "Frame2", "", {128, 32, 105, 19}, S11,
     4, nullptr, {"assurance", "taux"}, Mode::Taux},
    {"Label5", "QLabel", "Frame2", "ou", {40, 56, 17, 17}, S11},
    {"Label6", "QLabel", "Frame2", "Montant mensuel", {8, 88, 89, 17}, S11},
    {"Option1_2", "QRadioButton", "Frame2", "", {104, 88, 17, 17}, S11,
     0, nullptr, {"assurance", "montant"}, Mode::Montant},
    {"Assucout", "QLineEdit", "Frame2", "", {128, 88, 105, 19}, S11,
     4, nullptr, {"assurance", "montant"}, Mode::Montant},
    {"Frame3", "QGroupBox", "Frame1", "Résultats", {320, 72, 321, 201}, A13},
    {"Label7", "QLabel", "Frame3", "Mensualité hors assurance", {8, 20, 169, 17}, S11},
    {"Mens_HA", "QLineEdit", "Frame3", "", {208, 17, 105, 19}, S11, 6, "Label7"},
    {"Label8", "QLabel", "Frame3", "Coût total des intérêts versés", {8, 50, 145, 17}, S11},
    {"Cout_Interet", "QLineEdit", "Frame3", "", {208, 47, 105, 19}, S11, 7, "Label8"},
    {"Label12", "QLabel", "Frame3", "Assurance mensuelle", {8, 80, 137, 17}, S11},
    {"Assutext", "QLineEdit", "Frame3", "", {208, 77, 105, 19}, S11, 11, "Label12"},
    {"Label9", "QLabel", "Frame3", "Mensualité assurance inclue", {8, 110, 137, 17}, S11},
    {"Mens_Assu", "QLineEdit", "Frame3", "", {208, 107, 105, 19}, S11, 8, "Label9"},
    {"Label10", "QLabel", "Frame3", "Coût total du crédit (hors frais de dossier)",
     {8, 140, 209, 17}, S11},
    {"Coutotal", "QLineEdit", "Frame3", "", {208, 137, 105, 19}, S11, 9, "Label10"},
    {"Label11", "QLabel", "Frame3", "Taux effectif global (TEG) en % l'an", {8, 170, 185, 17}, S11},
    {"Teff", "QLineEdit", "Frame3", "", {208, 167, 105, 19}, S11, 10, "Label11"},
};

inline const ControleAttendu AttendusAbout[] = {
    // 8385 x 6135 twips.
    {"About", "tavrune::About", nullptr, "A Propos de Tavrune", {0, 0, 559, 409}, S11},
    {"Picture1", "QLabel", "", "", {8, 8, 201, 201}, S11},
    {"Label1", "QLabel", "", "Tavrune", {272, 32, 185, 41}, S32,
     PasDArret, nullptr, {}, Mode::Les2, Rouge},
    {"Label2", "QLabel", "", "version 2   10/2009", {272, 88, 193, 25}, S16},
    {"Label3", "QLabel", "", "par l'équipe Tavrune", {272, 144, 273, 25}, S16,
     PasDArret, nullptr, {}, Mode::Les2, Bleu},
    {"Label4", "QLabel", "", "Si ce logiciel vous a plu, ou que vous souhaitez le voir évoluer, "
                             "n'hésitez pas à m'écrire", {24, 216, 513, 49}, S16},
    {"Label5", "QLabel", "", "tavrune@example.org", {120, 272, 289, 33}, S24,
     PasDArret, nullptr, {}, Mode::Les2, Rouge},
    {"CommandOK", "QPushButton", "", "OK", {368, 352, 153, 49}, S24, 0, "CommandOK"},
    {"Label6", "QLabel", "", "Merci à Gaudrel pour toutes les suggestions et les améliorations",
     {48, 312, 489, 33}, S16, PasDArret, nullptr, {}, Mode::Les2, Bleu},
};
// clang-format on

/** Returns the rows of the main window or of the About window, the window's own first. */
inline std::span<const ControleAttendu> Attendus(bool about)
{
    return about ? std::span<const ControleAttendu>(AttendusAbout)
                 : std::span<const ControleAttendu>(AttendusTavrune);
}

/** Returns the row of that name; a test that names a missing one stops. */
inline const ControleAttendu& Attendu(bool about, const char* nom)
{
    for (const ControleAttendu& attendu : Attendus(about)) {
        if (qstrcmp(attendu.nom, nom) == 0) {
            return attendu;
        }
    }
    qFatal("no row %s", nom);
}

/** Returns the text of a row, as a QString. */
inline QString Texte(const ControleAttendu& attendu)
{
    return QString::fromUtf8(attendu.texte);
}

/** Returns the words that a control's accessible name must say: the text of the row that names
 * it, then its own words; none for a control without a name of its own. */
inline QStringList MotsDuNom(bool about, const ControleAttendu& attendu)
{
    QStringList mots;
    if (attendu.nommePar) {
        mots << Texte(Attendu(about, attendu.nommePar));
    }
    return mots + attendu.motsDuNom;
}

/** Returns the main window's tab cycle in an insurance mode, from its first stop, by name. */
inline QStringList CycleTab(bool modeTaux)
{
    std::vector<const ControleAttendu*> arrets;
    for (const ControleAttendu& attendu : AttendusTavrune) {
        if (attendu.arret != PasDArret &&
            (attendu.mode == Mode::Les2 || (attendu.mode == Mode::Taux) == modeTaux)) {
            arrets.push_back(&attendu);
        }
    }
    std::sort(arrets.begin(), arrets.end(),
              [](const auto* a, const auto* b) { return a->arret < b->arret; });
    QStringList cycle;
    for (const ControleAttendu* arret : arrets) {
        cycle << QString::fromUtf8(arret->nom);
    }
    return cycle;
}

/** Returns the controls of a window that the design names: its named descendants, without the
 * parts that Qt makes inside its widgets. */
inline QList<QWidget*> ControlesNommes(const QWidget& fenetre)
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

/** Returns the picture of a widget alone, without its children, in device pixels. */
inline QImage Rendu(QWidget& widget)
{
    const qreal densite = widget.devicePixelRatioF();
    QImage image(widget.size() * densite, QImage::Format_ARGB32);
    image.setDevicePixelRatio(densite);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

/** The main window, opened afresh for each test, and what a user does to it. A suite calls
 * ouvrir() from its init() and fermer() from its cleanup(). */
class EssaiFenetre
{
protected:
    void ouvrir()
    {
        m_fenetre = std::make_unique<Tavrune>();
        m_fenetre->show();
        m_fenetre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_fenetre.get()));
    }
    void fermer()
    {
        if (About* about = About::Ouverte()) {
            about->close();
        }
        m_fenetre.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class T = QWidget> T* controle(const char* nom) const
    {
        return Controle<T>(*m_fenetre, nom);
    }
    void saisir(const char* nom, const QString& texte) { QTest::keyClicks(controle(nom), texte); }
    /** Types a loan of 100000 at 3.5 % over 20 years, with this insurance in the mode shown. */
    void saisirPretType(const QString& assurance)
    {
        saisir("Emprunt", QStringLiteral("100000"));
        saisir("Pret", QStringLiteral("3.5"));
        saisir("Duree", QStringLiteral("20"));
        saisir(controle<QRadioButton>("Option1_1")->isChecked() ? "Assutaux" : "Assucout",
               assurance);
    }
    void calculer() { QTest::mouseClick(controle<QPushButton>("Calculer"), Qt::LeftButton); }
    QStringList textesResultats() const { return TextesResultats(*m_fenetre); }
    bool resultatsVides() const { return ResultatsVides(*m_fenetre); }

    std::unique_ptr<Tavrune> m_fenetre;
};

} // namespace tavrune::test
