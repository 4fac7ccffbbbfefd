// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "disposition.h"

#include <QFont>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QRadioButton>
#include <QString>

#include <span>

class QTranslator;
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

/** A group box drawn as the design draws it: an etched frame whose top line runs through the
 * middle of the caption, so that the frame starts where the caption does and every control
 * placed inside it stays clear of its lines, whatever the style. */
class CadreDessine : public QGroupBox
{
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

    /** Returns the rectangle of the frame's lines, in the box's coordinates. */
    QRect Bordure() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/** A radio button whose circle stays clear of the face under a dark theme: there a ring is drawn
 * over the style's circle, in a colour that stands at least 3:1 against the face. */
class OptionDessinee : public QRadioButton
{
    Q_OBJECT

public:
    using QRadioButton::QRadioButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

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

/** Loads and installs Qt's own translations for the language of locale, from Qt's translations
 * folder, so that context menus and standard buttons speak it. Returns the translator, owned by
 * the application, or nullptr where Qt has no catalogue for that language. */
QTranslator* ChargerTraductionsQt(const QLocale& locale = QLocale::system());

/** Shows a message box named nom over fenetre, modal to it alone and without a nested event
 * loop, so that the other window stays usable; the box goes when it is closed. */
QMessageBox* MontrerMessage(QWidget& fenetre, QMessageBox::Icon icone, const QString& nom,
                            const QString& texte);

} // namespace tavrune
