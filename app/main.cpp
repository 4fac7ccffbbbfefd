// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction.h"
#include "tavrune.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrune"));
    QApplication::setApplicationVersion(QStringLiteral(TAVRUNE_VERSION));
    // The id of the desktop entry, so that the desktop ties the window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Tavrune"));
    QApplication::setWindowIcon(tavrune::IconeProgramme());
    // The windows' default font for everything, message boxes included, so that no second
    // face has to be loaded for the few texts that no table names.
    QApplication::setFont(tavrune::PoliceQt(tavrune::PoliceFenetre));

    // The program ends when its last window closes, the About window included.
    auto* fenetre = new tavrune::Tavrune;
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    fenetre->show();
    return QApplication::exec();
}
