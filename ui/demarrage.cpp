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

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace tavrune {

namespace {

constexpr const char* Aide = "Usage : tavrune [-h | --help] [-v | --version]\n"
                             "Calcule les mensualités, le coût total et le taux effectif global\n"
                             "(TEG) d'un prêt à taux fixe, dans une fenêtre.\n"
                             "\n"
                             "  -h, --help     affiche cette aide et quitte\n"
                             "  -v, --version  affiche la version et quitte\n";

/** Returns the French name of a write error, or nullptr for one that has none here. */
const char* NomErreurEcriture(int erreur)
{
    switch (erreur) {
    case ENOSPC:
        return "plus de place sur le périphérique";
    case EBADF:
        return "la sortie est fermée";
    case EIO:
        return "erreur d'entrée-sortie";
    case EFBIG:
        return "fichier trop volumineux";
    case EDQUOT:
        return "quota de disque dépassé";
    default:
        return nullptr;
    }
}

/** Writes texte on sortie and flushes it, as GNU programs do before they end, so that a text
 * that never reached its file is not reported as a success. Returns the program's status. */
int Ecrire(const char* texte, std::FILE* sortie, std::FILE* erreurs)
{
    errno = 0;
    if (std::fputs(texte, sortie) >= 0 && std::fflush(sortie) == 0) {
        return 0;
    }
    const int erreur = errno;
    // A reader that stopped reading, such as head, wanted no more: nothing failed. Where the
    // signal is not ignored it has already ended the program, as silently.
    if (erreur == EPIPE) {
        return 0;
    }
    if (const char* nom = NomErreurEcriture(erreur)) {
        std::fprintf(erreurs, "tavrune : écriture impossible sur la sortie standard : %s.\n", nom);
    } else {
        std::fprintf(erreurs,
                     "tavrune : écriture impossible sur la sortie standard : erreur système "
                     "n° %d.\n",
                     erreur);
    }
    return 1;
}

/** What Qt says while the application is created, held back so that a display that cannot be
 * reached is reported in one French line rather than by Qt's own messages and an abort. */
struct MessageRetenu
{
    QtMsgType type;
    QByteArray categorie;
    QString texte;
};

struct CreationApplication
{
    std::vector<MessageRetenu> retenus;
    const QStringList* arguments = nullptr;
    std::FILE* erreurs = nullptr;
};

CreationApplication* g_creation = nullptr;

void RetenirMessage(QtMsgType type, const QMessageLogContext& contexte, const QString& texte)
{
    if (type == QtFatalMsg) {
        // Qt stops here when no platform starts: the one line, then an ordinary failure, with
        // neither an abort nor a core.
        const QString echec =
            EchecAffichage(QProcessEnvironment::systemEnvironment(), *g_creation->arguments);
        std::fprintf(g_creation->erreurs, "%s\n", echec.toLocal8Bit().constData());
        std::fflush(g_creation->erreurs);
        std::_Exit(1);
    }
    g_creation->retenus.push_back({type, QByteArray(contexte.category), texte});
}

/** Creates the application; where no platform starts, ends the program with status 1 and the
 * line of EchecAffichage on erreurs. What Qt said meanwhile is passed on once it has started. */
std::unique_ptr<QApplication> CreerApplication(int& argc, char** argv, const QStringList& arguments,
                                               std::FILE* erreurs)
{
    CreationApplication creation;
    creation.arguments = &arguments;
    creation.erreurs = erreurs;
    g_creation = &creation;
    const QtMessageHandler precedent = qInstallMessageHandler(RetenirMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(precedent);
    g_creation = nullptr;
    for (const MessageRetenu& message : creation.retenus) {
        const QMessageLogContext contexte(nullptr, 0, nullptr, message.categorie.constData());
        qt_message_output(message.type, contexte, message.texte);
    }
    return application;
}

} // namespace

QString EchecAffichage(const QProcessEnvironment& environnement, const QStringList& arguments)
{
    // What names the platform and the display, as Qt reads them: its own options (with one dash
    // or two) before the variables.
    QStringList plateforme;
    QStringList affichages;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        QString option = arguments.at(i);
        if (option.startsWith(QLatin1String("--"))) {
            option.remove(0, 1);
        }
        if (option == QLatin1String("-platform")) {
            plateforme << QStringLiteral("-platform %1").arg(arguments.at(i + 1));
        } else if (option == QLatin1String("-display")) {
            affichages << QStringLiteral("-display %1").arg(arguments.at(i + 1));
        }
    }
    const auto variable = [&](const char* nom, QStringList& liste) {
        const QString valeur = environnement.value(QString::fromLatin1(nom));
        if (!valeur.isEmpty()) {
            liste << QStringLiteral("%1=%2").arg(QString::fromLatin1(nom), valeur);
        }
    };
    if (plateforme.isEmpty()) {
        variable("QT_QPA_PLATFORM", plateforme);
    }
    variable("DISPLAY", affichages);
    variable("WAYLAND_DISPLAY", affichages);
    QString cause;
    if (!plateforme.isEmpty()) {
        cause = affichages.isEmpty()
                    ? QStringLiteral("la plateforme graphique demandée ne démarre pas")
                    : QStringLiteral("la plateforme graphique demandée ne démarre pas sur "
                                     "l'affichage nommé");
    } else {
        cause = QStringLiteral("l'affichage graphique nommé est injoignable");
    }
    return QStringLiteral("tavrune : impossible d'ouvrir une fenêtre, %1 (%2) ; vérifiez que la "
                          "session graphique est ouverte et accessible.")
        .arg(cause, (plateforme + affichages).join(QLatin1String(", ")));
}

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
        return {nullptr, Ecrire(Aide, sortie, erreurs)};
    }
    if (analyseur.isSet(version)) {
        const std::string ligne = std::string("tavrune ") + Version + "\n";
        return {nullptr, Ecrire(ligne.c_str(), sortie, erreurs)};
    }
    const QString absence = AbsenceAffichage(QProcessEnvironment::systemEnvironment());
    if (!absence.isEmpty()) {
        std::fprintf(erreurs, "%s\n", absence.toLocal8Bit().constData());
        return {nullptr, 1};
    }

    Demarrage demarrage{CreerApplication(argc, argv, arguments, erreurs), 0};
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
