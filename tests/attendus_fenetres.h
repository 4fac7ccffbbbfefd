// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window suites hold by hand: one table for each window, written from the design, of what
// the window and each of its controls must be (kind, container, text, box in pixels, font, colour,
// tab stop, the words of its accessible name), which every layout, tab and name test reads and
// exporter_attendus hands to the desktop tests; then the lookups on those tables alone: a row by
// its name, its text, the words of a control's name, the main window's tab cycle.

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <span>
#include <vector>

namespace tavrune::test {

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

/** A control as the design gives it, its box in pixels worked out by hand. */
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
    /** Its place in the tab cycle, from the window's first stop at 0 and by tens, so that a stop
     * put between two others takes a number between theirs; PasDArret for none. */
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
// its name besides, the insurance mode of its stop, colour.
// The design's boxes are in twips, these in pixels at 1 twip = 1/15 px, rounded to the nearest:
// Emprunt's 2280, 550, 1700, 315 twips are 152, 36.7 -> 37, 113.3 -> 113, 21 px.
// The stops count by tens where the design's tab indexes run on without gaps. The radio group is
// one stop, on its selected button, and the hidden insurance field is none: the button and the
// field of each mode share a stop.
// clang-format off
inline const ControleAttendu AttendusTavrune[] = {
    {"Tavrune", "tavrune::Tavrune", nullptr, "Tavrune", {0, 0, 694, 326}, S11},
    {"Frame1", "QGroupBox", "", "Calcul des mensualités", {16, 16, 657, 289}, A13},
    {"Label1", "QLabel", "Frame1", "Capital emprunté", {16, 40, 121, 17}, A13},
    {"Emprunt", "QLineEdit", "Frame1", "", {152, 37, 113, 21}, S11, 10, "Label1"},
    {"Label2", "QLabel", "Frame1", "Taux annuel en %", {16, 70, 145, 17}, A13},
    {"Pret", "QLineEdit", "Frame1", "", {152, 70, 48, 21}, S11, 20, "Label2"},
    {"Label3", "QLabel", "Frame1", "Durée de l'emprunt", {16, 100, 161, 17}, A13},
    {"Duree", "QLineEdit", "Frame1", "", {152, 100, 40, 21}, S11, 30, "Label3"},
    {"Multi", "QComboBox", "Frame1", "année", {208, 100, 73, 21}, S11, 120, nullptr, {"unité"}},
    {"Calculer", "QPushButton", "Frame1", "Calculer !", {320, 24, 169, 41}, S18, 50, "Calculer"},
    {"Command1", "QPushButton", "Frame1", "A Propos", {512, 24, 129, 41}, S18, 130, "Command1"},
    {"Frame2", "QGroupBox", "Frame1", "Assurances", {16, 144, 273, 129}, A13},
    {"Label4", "QLabel", "Frame2", "Taux annuel en %", {8, 32, 89, 17}, S11},
    {"Option1_1", "QRadioButton", "Frame2", "", {104, 32, 17, 17}, S11,
     0, nullptr, {"assurance", "taux"}, Mode::Taux},
    {"Assutaux", "QLineEdit", "Frame2", "", {128, 32, 105, 19}, S11,
     40, nullptr, {"assurance", "taux"}, Mode::Taux},
    {"Label5", "QLabel", "Frame2", "ou", {40, 56, 17, 17}, S11},
    {"Label6", "QLabel", "Frame2", "Montant mensuel", {8, 88, 89, 17}, S11},
    {"Option1_2", "QRadioButton", "Frame2", "", {104, 88, 17, 17}, S11,
     0, nullptr, {"assurance", "montant"}, Mode::Montant},
    {"Assucout", "QLineEdit", "Frame2", "", {128, 88, 105, 19}, S11,
     40, nullptr, {"assurance", "montant"}, Mode::Montant},
    {"Frame3", "QGroupBox", "Frame1", "Résultats", {320, 72, 321, 201}, A13},
    {"Label7", "QLabel", "Frame3", "Mensualité hors assurance", {8, 20, 169, 17}, S11},
    {"Mens_HA", "QLineEdit", "Frame3", "", {208, 17, 105, 19}, S11, 60, "Label7"},
    {"Label8", "QLabel", "Frame3", "Coût total des intérêts versés", {8, 50, 145, 17}, S11},
    {"Cout_Interet", "QLineEdit", "Frame3", "", {208, 47, 105, 19}, S11, 70, "Label8"},
    {"Label12", "QLabel", "Frame3", "Assurance mensuelle", {8, 80, 137, 17}, S11},
    {"Assutext", "QLineEdit", "Frame3", "", {208, 77, 105, 19}, S11, 110, "Label12"},
    {"Label9", "QLabel", "Frame3", "Mensualité assurance inclue", {8, 110, 137, 17}, S11},
    {"Mens_Assu", "QLineEdit", "Frame3", "", {208, 107, 105, 19}, S11, 80, "Label9"},
    {"Label10", "QLabel", "Frame3", "Coût total du crédit (hors frais de dossier)",
     {8, 140, 209, 17}, S11},
    {"Coutotal", "QLineEdit", "Frame3", "", {208, 137, 105, 19}, S11, 90, "Label10"},
    {"Label11", "QLabel", "Frame3", "Taux effectif global (TEG) en % l'an", {8, 170, 185, 17}, S11},
    {"Teff", "QLineEdit", "Frame3", "", {208, 167, 105, 19}, S11, 100, "Label11"},
};

inline const ControleAttendu AttendusAbout[] = {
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
inline QString Texte(const ControleAttendu& attendu) { return QString::fromUtf8(attendu.texte); }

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

} // namespace tavrune::test
