// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The message box that a window shows over itself: why a calculation failed, or where to write
// when no mail program opened.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace tavrune {

/** Shows a message box named nom over fenetre, modal to it alone and without a nested event
 * loop, so that the other window stays usable; the box goes when it is closed. */
QMessageBox* MontrerMessage(QWidget& fenetre, QMessageBox::Icon icone, const QString& nom,
                            const QString& texte);

} // namespace tavrune
