// SPDX-License-Identifier: GPL-3.0-or-later
#include "message.h"

#include <QWidget>

namespace tavrune {

// Builds a one-button message box as a child of the window and returns while it is still open.
QMessageBox* MontrerMessage(QWidget& fenetre, QMessageBox::Icon icone, const QString& nom,
                            const QString& texte)
{
    auto* boite = new QMessageBox(icone, fenetre.windowTitle(), texte, QMessageBox::Ok, &fenetre);
    boite->setObjectName(nom);
    // The returned pointer must not be used after the box closes.
    boite->setAttribute(Qt::WA_DeleteOnClose);
    boite->setWindowModality(Qt::WindowModal);
    boite->show();
    return boite;
}

} // namespace tavrune
