// SPDX-License-Identifier: GPL-3.0-or-later
#include "contraste.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tavrune {

namespace {

/** Returns the relative luminance of a colour as WCAG 2 defines it, from 0 for black to 1 for
 * white. */
double Luminance(const QColor& couleur)
{
    const auto lineaire = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = couleur.toRgb();
    return 0.2126 * lineaire(rgb.redF()) + 0.7152 * lineaire(rgb.greenF()) +
           0.0722 * lineaire(rgb.blueF());
}

} // namespace

/** Returns the WCAG 2 contrast ratio of two colours, from 1 to 21. */
double Contraste(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/** Returns whether a palette is a dark theme's: its texts lighter than the faces behind them. */
bool ThemeSombre(const QPalette& palette)
{
    return Luminance(palette.color(QPalette::Window)) <
           Luminance(palette.color(QPalette::WindowText));
}

/** Returns couleur as it is, or, where it stands at less than seuil against fond, of the same
 * hue made lighter (on a dark fond) or darker (on a light one) just enough to reach it. */
QColor CouleurLisible(const QColor& couleur, const QColor& fond, double seuil)
{
    if (Contraste(couleur, fond) >= seuil) {
        return couleur;
    }
    // Lightness in steps of 1/255, hue and saturation kept, until the ratio is reached; white
    // or black at the end, which reach it against any face that a readable theme has. Below a
    // luminance of 0.18 white stands out more than black does.
    const bool eclaircir = Luminance(fond) < 0.18;
    float teinte = 0;
    float saturation = 0;
    float clarte = 0;
    couleur.toHsl().getHslF(&teinte, &saturation, &clarte);
    for (int pas = qRound(clarte * 255); pas >= 0 && pas <= 255; pas += eclaircir ? 1 : -1) {
        const QColor essai = QColor::fromHslF(teinte, saturation, pas / 255.0F).toRgb();
        if (Contraste(essai, fond) >= seuil) {
            return essai;
        }
    }
    return eclaircir ? QColor(Qt::white) : QColor(Qt::black);
}

CouleurDesign::CouleurDesign(QWidget& widget, const QColor& couleur)
    : QObject(&widget), m_couleur(couleur)
{
    widget.installEventFilter(this);
    Appliquer(widget);
}

bool CouleurDesign::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::PaletteChange) {
        Appliquer(*static_cast<QWidget*>(objet));
    }
    return false;
}

void CouleurDesign::Appliquer(QWidget& widget) const
{
    // The theme is the container's palette: the widget's own has the colour set.
    const QPalette theme =
        widget.parentWidget() ? widget.parentWidget()->palette() : QApplication::palette(&widget);
    const QColor voulue = ThemeSombre(theme)
                              ? CouleurLisible(m_couleur, theme.color(QPalette::Window), 4.5)
                              : m_couleur;
    if (widget.palette().color(QPalette::WindowText) != voulue) {
        QPalette palette = widget.palette();
        palette.setColor(QPalette::WindowText, voulue);
        widget.setPalette(palette);
    }
}

} // namespace tavrune
