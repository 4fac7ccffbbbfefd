// SPDX-License-Identifier: GPL-3.0-or-later
#include "demarrage.h"

#include <QApplication>

// Runs the Qt event loop, or exits with the startup's status when startup yields no application.
int main(int argc, char** argv)
{
    const tavrune::Demarrage demarrage = tavrune::Demarrer(argc, argv, stdout, stderr);
    if (!demarrage.application) {
        return demarrage.statut;
    }
    return QApplication::exec();
}
