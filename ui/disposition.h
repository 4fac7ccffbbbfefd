// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The design of both windows as data: every control with its container, text, box in twips,
// font and tab index. The windows are built from these tables and the layout test walks them.
// Positions are absolute and nothing moves when a window is resized.
//
// A table is built row by row, so a container's row comes before the rows of the controls it
// holds; a control placed in a container that no earlier row builds stops the program, naming it.
// The rows are in reading order, which is the order in which screen readers walk the controls:
// box by box, each box's left column top to bottom and then the column to its right, each label
// just before its field. A field built after its label is drawn over the label where their boxes
// meet. The tab order is the tab column's, whatever the order of the rows; every row, labels and
// frames too, has an index of its own, and two rows with one index stop the program, naming both.

namespace tavrune {

/** Lien: a label that answers clicks. Resultat: a read-only field that the program fills. */
enum class Genre
{
    Cadre,
    Etiquette,
    Lien,
    Champ,
    Resultat,
    Liste,
    Bouton,
    Option,
    Image
};

enum class Couleur
{
    Systeme,
    Rouge,
    Bleu
};

/** A font of the design. famille nullptr: the window's default font. */
struct Police
{
    const char* famille = nullptr;
    double points = 0;
    bool gras = false;
};

struct Controle
{
    const char* nom;
    Genre genre;
    /** The group box that holds the control, nullptr for the window's client area. */
    const char* conteneur;
    /** Caption or initial text, UTF-8; empty for a list, whose entries the window adds. */
    const char* texte;
    int gauche;
    int haut;
    int largeur;
    int hauteur;
    Police police;
    int tab;
    /** The label on the control's row, whose buddy it is: a screen reader names the control by
     * that label's text, unless nomAccessible says more. The label's row comes first. */
    const char* etiquette = nullptr;
    /** The name screen readers give the control, UTF-8; nullptr where its own text or its
     * label's serves. */
    const char* nomAccessible = nullptr;
    Couleur couleur = Couleur::Systeme;
};

/** Twips are 1/1440 inch; at 96 dots per inch 15 make one device-independent pixel. */
constexpr int TwipsParPixel = 15;

constexpr int EnPixels(int twips) { return (2 * twips + TwipsParPixel) / (2 * TwipsParPixel); }

/** Font sizes are turned into pixels at the design's 96 dots per inch, so that texts keep their
 * size against the boxes whatever the desktop's font resolution. */
constexpr int PointsEnPixels(double points) { return static_cast<int>(points * 96 / 72 + 0.5); }

constexpr Police Arial{"Arial", 9.75, true};
constexpr Police SansSerif135{"MS Sans Serif", 13.5, false};
constexpr Police Defaut{};

/** The window's default font: the classic dialog face at its classic size. */
constexpr Police PoliceFenetre{"MS Sans Serif", 8.25, false};

constexpr int LargeurTavrune = 10410;
constexpr int HauteurTavrune = 4890;

inline constexpr Controle ControlesTavrune[] = {
    {"Frame1", Genre::Cadre, nullptr, "Calcul des mensualités", 240, 240, 9855, 4335, Arial, 0},
    {"Label1", Genre::Etiquette, "Frame1", "Capital emprunté", 240, 600, 1815, 255, Arial, 1},
    {"Emprunt", Genre::Champ, "Frame1", "", 2280, 550, 1700, 315, Defaut, 10, "Label1"},
    {"Label2", Genre::Etiquette, "Frame1", "Taux annuel en %", 240, 1050, 2175, 255, Arial, 2},
    {"Pret", Genre::Champ, "Frame1", "", 2280, 1050, 720, 315, Defaut, 11, "Label2"},
    {"Label3", Genre::Etiquette, "Frame1", "Durée de l'emprunt", 240, 1500, 2415, 255, Arial, 3},
    {"Duree", Genre::Champ, "Frame1", "", 2280, 1500, 600, 315, Defaut, 12, "Label3"},
    {"Multi", Genre::Liste, "Frame1", "", 3120, 1500, 1095, 315, Defaut, 29, nullptr,
     "Unité de durée"},
    {"Frame2", Genre::Cadre, "Frame1", "Assurances", 240, 2160, 4095, 1935, Arial, 4},
    {"Label4", Genre::Etiquette, "Frame2", "Taux annuel en %", 120, 480, 1335, 255, Defaut, 5},
    {"Option1_1", Genre::Option, "Frame2", "", 1560, 480, 255, 255, Defaut, 8, nullptr,
     "Assurance en taux annuel"},
    {"Assutaux", Genre::Champ, "Frame2", "", 1920, 480, 1575, 285, Defaut, 13, "Label4",
     "Taux annuel d'assurance en %"},
    {"Label5", Genre::Etiquette, "Frame2", "ou", 600, 840, 255, 255, Defaut, 6},
    {"Label6", Genre::Etiquette, "Frame2", "Montant mensuel", 120, 1320, 1335, 255, Defaut, 7},
    {"Option1_2", Genre::Option, "Frame2", "", 1560, 1320, 255, 255, Defaut, 9, nullptr,
     "Assurance en montant mensuel"},
    {"Assucout", Genre::Champ, "Frame2", "", 1920, 1320, 1575, 285, Defaut, 14, "Label6",
     "Montant mensuel d'assurance"},
    {"Calculer", Genre::Bouton, "Frame1", "Calculer !", 4800, 360, 2535, 615, SansSerif135, 15},
    {"Command1", Genre::Bouton, "Frame1", "A Propos", 7680, 360, 1935, 615, SansSerif135, 30},
    {"Frame3", Genre::Cadre, "Frame1", "Résultats", 4800, 1080, 4815, 3015, Arial, 16},
    {"Label7", Genre::Etiquette, "Frame3", "Mensualité hors assurance", 120, 300, 2535, 255, Defaut,
     17},
    {"Mens_HA", Genre::Resultat, "Frame3", "", 3120, 250, 1575, 285, Defaut, 22, "Label7"},
    {"Label8", Genre::Etiquette, "Frame3", "Coût total des intérêts versés", 120, 750, 2175, 255,
     Defaut, 18},
    {"Cout_Interet", Genre::Resultat, "Frame3", "", 3120, 700, 1575, 285, Defaut, 23, "Label8"},
    {"Label12", Genre::Etiquette, "Frame3", "Assurance mensuelle", 120, 1200, 2055, 255, Defaut,
     28},
    {"Assutext", Genre::Resultat, "Frame3", "", 3120, 1150, 1575, 285, Defaut, 27, "Label12"},
    {"Label9", Genre::Etiquette, "Frame3", "Mensualité assurance inclue", 120, 1650, 2055, 255,
     Defaut, 19},
    {"Mens_Assu", Genre::Resultat, "Frame3", "", 3120, 1600, 1575, 285, Defaut, 24, "Label9"},
    {"Label10", Genre::Etiquette, "Frame3", "Coût total du crédit (hors frais de dossier)", 120,
     2100, 3135, 255, Defaut, 20},
    {"Coutotal", Genre::Resultat, "Frame3", "", 3120, 2050, 1575, 285, Defaut, 25, "Label10"},
    {"Label11", Genre::Etiquette, "Frame3", "Taux effectif global (TEG) en % l'an", 120, 2550, 2775,
     255, Defaut, 21},
    {"Teff", Genre::Resultat, "Frame3", "", 3120, 2500, 1575, 285, Defaut, 26, "Label11"},
};

constexpr int LargeurAbout = 8385;
constexpr int HauteurAbout = 6135;

constexpr Police SansSerif12{"MS Sans Serif", 12, false};

/** The author's contact address, shown in the About window and opened as a "mailto:" link. */
inline constexpr const char* AdresseContact = "tavrune@example.org";

inline constexpr Controle ControlesAbout[] = {
    {"Picture1", Genre::Image, nullptr, "", 120, 120, 3015, 3015, Defaut, 0, nullptr,
     "Billet fantaisie d'un million d'euros"},
    {"Label1",
     Genre::Etiquette,
     nullptr,
     "Tavrune",
     4080,
     480,
     2775,
     615,
     {"MS Sans Serif", 24},
     1,
     nullptr,
     nullptr,
     Couleur::Rouge},
    {"Label2", Genre::Etiquette, nullptr, "version 2   10/2009", 4080, 1320, 2895, 375, SansSerif12,
     2},
    {"Label3", Genre::Etiquette, nullptr, "par l'équipe Tavrune", 4080, 2160, 4095, 375,
     SansSerif12, 3, nullptr, nullptr, Couleur::Bleu},
    {"Label4", Genre::Etiquette, nullptr,
     "Si ce logiciel vous a plu, ou que vous souhaitez le voir évoluer, n'hésitez pas à m'écrire",
     360, 3240, 7695, 735, SansSerif12, 4},
    {"Label5",
     Genre::Lien,
     nullptr,
     AdresseContact,
     1800,
     4080,
     4335,
     495,
     {"MS Sans Serif", 18},
     5,
     nullptr,
     nullptr,
     Couleur::Rouge},
    {"Label6", Genre::Etiquette, nullptr,
     "Merci à Gaudrel pour toutes les suggestions et les améliorations", 720, 4680, 7335, 495,
     SansSerif12, 7, nullptr, nullptr, Couleur::Bleu},
    {"CommandOK", Genre::Bouton, nullptr, "OK", 5520, 5280, 2295, 735, {"MS Sans Serif", 18}, 6},
};

} // namespace tavrune
