// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start: the command line, the display check, the application and its main window.

#include "demarrage.h"

#include "construction.h"
#include "tavrune.h"
#include "traductions.h"
#include "version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QProcessEnvironment>

namespace tavrune {

namespace {

constexpr const char* Aide = "Usage : tavrune [-h | --help] [-v | --version]\n"
                             "Calcule les mensualités, le coût total et le taux effectif global\n"
                             "(TEG) d'un prêt à taux fixe, dans une fenêtre.\n"
                             "\n"
                             "  -h, --help     affiche cette aide et quitte\n"
                             "  -v, --version  affiche la version et quitte\n";

} // namespace

QString AbsenceAffichage(const QProcessEnvironment& environnement)
{
    // Without any of them Qt would abort with a message about its platform plugin.
    if (environnement.value(QStringLiteral("DISPLAY")).isEmpty() &&
        environnement.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() &&
        environnement.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty()) {
        return QStringLiteral(
            "tavrune : aucun affichage graphique (ni DISPLAY ni WAYLAND_DISPLAY) ; "
            "lancez-le depuis une session de bureau.");
    }
    return {};
}

Demarrage Demarrer(int& argc, char** argv, std::FILE* sortie, std::FILE* erreurs)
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
        std::fputs(Aide, sortie);
        return {};
    }
    if (analyseur.isSet(version)) {
        std::fprintf(sortie, "tavrune %s\n", Version);
        return {};
    }
    const QString absence = AbsenceAffichage(QProcessEnvironment::systemEnvironment());
    if (!absence.isEmpty()) {
        std::fprintf(erreurs, "%s\n", absence.toLocal8Bit().constData());
        return {nullptr, 1};
    }

    Demarrage demarrage{std::make_unique<QApplication>(argc, argv), 0};
    ChargerTraductionsQt();
    QApplication::setApplicationName(QStringLiteral("Tavrune"));
    QApplication::setApplicationVersion(QString::fromUtf8(Version));
    // The id of the desktop entry, so that the desktop ties the window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Tavrune"));
    QApplication::setWindowIcon(IconeProgramme());
    // The windows' default font for everything, message boxes included, so that no second
    // face has to be loaded for the few texts that no table names.
    QApplication::setFont(PoliceQt(PoliceFenetre));

    // Gone when closed, so that closing it ends the program unless the About window is open.
    auto* fenetre = new Tavrune;
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    fenetre->show();
    return demarrage;
}

} // namespace tavrune
