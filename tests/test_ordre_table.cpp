// SPDX-License-Identifier: GPL-3.0-or-later
// A design table whose group box comes after a control placed in it stops the program at once,
// with a message that names the control and its container, rather than leaving the control a
// stray top-level window. Offscreen.

#include "construction.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

using namespace tavrune;

namespace {

void Gestionnaire(QtMsgType type, const QMessageLogContext& /*contexte*/, const QString& message)
{
    if (type != QtFatalMsg) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
    const bool nomme =
        message.contains(QLatin1String("Label4")) && message.contains(QLatin1String("Frame2"));
    // A fatal message aborts once its handler returns; leaving here says how it went.
    std::_Exit(nomme ? EXIT_SUCCESS : EXIT_FAILURE);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    constexpr Controle MalOrdonnee[] = {
        {"Frame1", Genre::Cadre, nullptr, "Un", 0, 0, 3000, 3000, Defaut, 0},
        {"Label4", Genre::Etiquette, "Frame2", "Deux", 120, 480, 1335, 255, Defaut, 1},
        {"Frame2", Genre::Cadre, "Frame1", "Trois", 240, 240, 2000, 2000, Defaut, 2},
    };
    qInstallMessageHandler(Gestionnaire);
    QWidget fenetre;
    ConstruireFenetre(fenetre, QStringLiteral("Essai"), QStringLiteral("Essai"), 3000, 3000,
                      MalOrdonnee);
    std::fprintf(stderr, "a control placed in a later group box was built without stopping\n");
    return EXIT_FAILURE;
}
