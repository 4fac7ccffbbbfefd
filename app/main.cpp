// SPDX-License-Identifier: GPL-3.0-or-later
#include "demarrage.h"
#include "tavrune.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const tavrune::Demarrage demarrage = tavrune::Demarrer(argc, argv, stdout, stderr);
    if (!demarrage.application) {
        return demarrage.statut;
    }
    // The program ends when its last window closes, the About window included.
    auto* fenetre = new tavrune::Tavrune;
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    fenetre->show();
    return QApplication::exec();
}
