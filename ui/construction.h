// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "disposition.h"

#include <QFont>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QString>

#include <span>

class QWidget;

namespace tavrune {

/** A label that reports a click anywhere in its box. */
class EtiquetteCliquable : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clique();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

/** Returns the font of the design, with a metric-compatible stand-in where its face is missing. */
QFont PoliceQt(const Police& police);

/** Makes the pictures available under ":/tavrune/"; called by whatever loads one. */
void ChargerRessources();

/** Returns the program icon, a money bag: the windows' icon and the pointer over the address. */
QIcon IconeProgramme();

/** Names, titles, sizes (in twips) and gives the icon and default font to a window, then builds
 * the controls of its table: each at its box, named after the design, with its text, font and
 * colour, in the design's tab order. Returns the controls by name. */
QHash<QString, QWidget*> ConstruireFenetre(QWidget& fenetre, const QString& nom,
                                           const QString& titre, int largeur, int hauteur,
                                           std::span<const Controle> controles);

} // namespace tavrune
