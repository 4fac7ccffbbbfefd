// SPDX-License-Identifier: GPL-3.0-or-later
#include "construction.h"
#include "tavrune.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

namespace {

constexpr const char* Aide = "Usage : tavrune [-h | --help] [-v | --version]\n"
                             "Calcule les mensualités, le coût total et le taux effectif global\n"
                             "(TEG) d'un prêt à taux fixe, dans une fenêtre.\n"
                             "\n"
                             "  -h, --help     affiche cette aide et quitte\n"
                             "  -v, --version  affiche la version et quitte\n";

} // namespace

int main(int argc, char** argv)
{
    // Help and version answer on the terminal, without a window, as any program does; every
    // other argument is ignored.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    QCommandLineParser analyseur;
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    analyseur.addOption(aide);
    analyseur.addOption(version);
    analyseur.parse(arguments);
    if (analyseur.isSet(aide)) {
        std::fputs(Aide, stdout);
        return 0;
    }
    if (analyseur.isSet(version)) {
        std::puts("tavrune " TAVRUNE_VERSION);
        return 0;
    }
    // Qt would abort with a message about its platform plugin.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("tavrune : aucun affichage graphique (ni DISPLAY ni WAYLAND_DISPLAY) ; "
                   "lancez-le depuis une session de bureau.\n",
                   stderr);
        return 1;
    }

    QApplication application(argc, argv);
    tavrune::ChargerTraductionsQt();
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
