// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's start, from its command line to its main window.

#include <QApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>

class QProcessEnvironment;

namespace tavrune {

/** Returns, in French, why no window can open in this environment, or an empty text when one
 * can: an X11 display, a Wayland display or a Qt platform is named. An empty variable names
 * nothing. */
QString AbsenceAffichage(const QProcessEnvironment& environnement);

/** Returns, in French and on one line, why no window opened although a platform or a display is
 * named: by Qt's -platform and -display options among the arguments (the program's name first),
 * or by QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY; it names each, with its value. */
QString EchecAffichage(const QProcessEnvironment& environnement, const QStringList& arguments);

/** What the program has once it is set up: the application, or none when the program ends at
 * once with statut. */
struct Demarrage
{
    std::unique_ptr<QApplication> application;
    int statut = 0;
};

/** Everything the program does before its first window. --help and --version are answered on
 * sortie, which is flushed: where the text could not be written, one French line goes to
 * erreurs and the status is 1 (a reader that closed the pipe early is no failure). Without a
 * display the reason goes to erreurs and the program ends with status 1; so it does, with the
 * line of EchecAffichage, where a display or platform is named but none starts.
 * Otherwise the application is created and given its name, version, the id of its desktop
 * entry, its icon and the windows' default font, and the main window is opened; the program
 * then ends when its last window closes. argc must outlive the application. */
Demarrage Demarrer(int& argc, char** argv, std::FILE* sortie, std::FILE* erreurs);

} // namespace tavrune
