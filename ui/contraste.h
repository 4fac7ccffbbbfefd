// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The colour rules that keep the windows readable under a dark theme: the contrast ratio of two
// colours, what makes a palette dark, a colour made lighter or darker until it stands out enough
// against a face, and the design's colours kept readable as the theme changes.

#include <QColor>
#include <QObject>
#include <QPalette>

class QEvent;
class QWidget;

namespace tavrune {

/** Returns the WCAG 2 contrast ratio of two colours, from 1 to 21. */
double Contraste(const QColor& a, const QColor& b);

/** Returns whether a palette is a dark theme's: its texts lighter than the faces behind them. */
bool ThemeSombre(const QPalette& palette);

/** Returns couleur as it is, or, where it stands at less than seuil against fond, of the same
 * hue made lighter (on a dark fond) or darker (on a light one) just enough to reach it. */
QColor CouleurLisible(const QColor& couleur, const QColor& fond, double seuil);

/** Keeps a design colour readable: as the design gives it on a light theme, and on a dark one
 * made lighter, hue kept, until it stands at 4.5:1 against the face behind it. It follows the
 * theme when the desktop changes it while the window is open. */
class CouleurDesign : public QObject
{
public:
    CouleurDesign(QWidget& widget, const QColor& couleur);

    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void Appliquer(QWidget& widget) const;

    QColor m_couleur;
};

} // namespace tavrune
