// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window builder: a window and its controls made from a table of the design, with the
// design's fonts and the program icon, and the lookup of a built control by its name.

#include "disposition.h"

#include <QFont>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QWidget>

#include <span>

namespace tavrune {

/** Returns the font of the design, with a metric-compatible stand-in where its face is missing. */
QFont PoliceQt(const Police& police);

/** Returns the program icon, a money bag: the windows' icon and the pointer over the address. */
QIcon IconeProgramme();

/** Names, titles, sizes (in twips) and gives the icon and default font to a window, then builds
 * the controls of its table: each at its box, named after the design, with its text, font and
 * colour, in the design's tab order. Returns the controls by name. */
QHash<QString, QWidget*> ConstruireFenetre(QWidget& fenetre, const QString& nom,
                                           const QString& titre, int largeur, int hauteur,
                                           std::span<const Controle> controles);

/** Returns the control of that name and kind from what ConstruireFenetre built. A control that
 * the code needs and the table lacks is a fault of the program: it stops at once, naming it. */
template <class T = QWidget>
T* ControleNomme(const QHash<QString, QWidget*>& controles, const char* nom)
{
    T* controle = qobject_cast<T*>(controles.value(QString::fromUtf8(nom)));
    if (!controle) {
        qFatal("Tavrune: no control %s of the expected kind in the window's table", nom);
    }
    return controle;
}

} // namespace tavrune
