// SPDX-License-Identifier: GPL-3.0-or-later
// A design table whose group box comes after a control placed in it stops the program at once,
// with a message that names the control and its container, rather than leaving the control a
// stray top-level window; so does one whose label comes after the field it names, which would
// otherwise be tied to no label; so does one where two rows share a tab index, whose order would
// be left to the sort. Offscreen; the argument names the case, "conteneur", "etiquette" or
// "tabulation".

#include "construction.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <span>

using namespace tavrune;

namespace {

/** The two names that the fatal message must give. */
const char* Nomme[2] = {};

void Gestionnaire(QtMsgType type, const QMessageLogContext& /*contexte*/, const QString& message)
{
    if (type != QtFatalMsg) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
    const bool nomme =
        message.contains(QLatin1String(Nomme[0])) && message.contains(QLatin1String(Nomme[1]));
    // A fatal message aborts once its handler returns; leaving here says how it went.
    std::_Exit(nomme ? EXIT_SUCCESS : EXIT_FAILURE);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const char* cas = argc > 1 ? argv[1] : "";
    constexpr Controle ConteneurApres[] = {
        {"Frame1", Genre::Cadre, nullptr, "Un", 0, 0, 3000, 3000, Defaut, 0},
        {"Label4", Genre::Etiquette, "Frame2", "Deux", 120, 480, 1335, 255, Defaut, 1},
        {"Frame2", Genre::Cadre, "Frame1", "Trois", 240, 240, 2000, 2000, Defaut, 2},
    };
    constexpr Controle EtiquetteApres[] = {
        {"Frame1", Genre::Cadre, nullptr, "Un", 0, 0, 3000, 3000, Defaut, 0},
        {"Emprunt", Genre::Champ, "Frame1", "", 2280, 550, 1700, 315, Defaut, 1, "Label1"},
        {"Label1", Genre::Etiquette, "Frame1", "Deux", 240, 600, 1815, 255, Defaut, 2},
    };
    // Two fields with one tab index, their label and frame numbered apart.
    constexpr Controle TabulationEgale[] = {
        {"Frame1", Genre::Cadre, nullptr, "Un", 0, 0, 3000, 3000, Defaut, 0},
        {"Label1", Genre::Etiquette, "Frame1", "Deux", 240, 600, 1815, 255, Defaut, 1},
        {"Emprunt", Genre::Champ, "Frame1", "", 2280, 550, 1700, 315, Defaut, 2, "Label1"},
        {"Pret", Genre::Champ, "Frame1", "", 2280, 1050, 720, 315, Defaut, 2},
    };
    std::span<const Controle> table = ConteneurApres;
    Nomme[0] = "Label4";
    Nomme[1] = "Frame2";
    if (qstrcmp(cas, "etiquette") == 0) {
        table = EtiquetteApres;
        Nomme[0] = "Emprunt";
        Nomme[1] = "Label1";
    } else if (qstrcmp(cas, "tabulation") == 0) {
        table = TabulationEgale;
        Nomme[0] = "Pret";
        Nomme[1] = "Emprunt";
    }
    qInstallMessageHandler(Gestionnaire);
    QWidget fenetre;
    ConstruireFenetre(fenetre, QStringLiteral("Essai"), QStringLiteral("Essai"), 3000, 3000, table);
    std::fprintf(stderr, "a row naming a later one was built without stopping\n");
    return EXIT_FAILURE;
}
