// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The controls that the program draws or wires itself where Qt's own do not do what the design
// does: the clickable label of the About window's address, the etched frame of a group box, and
// the radio button whose circle stays clear of a dark face.

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace tavrune {

/** A label that reports a click anywhere in its box. Screen readers find its text and a press
 * action that does what a left click does. */
class EtiquetteCliquable : public QLabel
{
    Q_OBJECT

public:
    explicit EtiquetteCliquable(QWidget* parent = nullptr);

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

} // namespace tavrune
