// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and reports how long it took until its first window was mapped, and its
// peak memory. The time comes from the X server's MapNotify event, not from polling.
//   attendre_fenetre PROGRAM [ARGUMENTS...]
// prints "MILLISECONDS KIB" on one line; exits 1 when no window maps within 20 s.

#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

double Maintenant()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    Display* affichage = XOpenDisplay(nullptr);
    if (!affichage) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    // Every window the program maps is a child of the root window, or of a window manager's
    // frame that is one: both raise MapNotify on the root with this mask.
    XSelectInput(affichage, DefaultRootWindow(affichage), SubstructureNotifyMask);
    XSync(affichage, True);

    const double debut = Maintenant();
    const pid_t enfant = fork();
    if (enfant == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    bool mappee = false;
    double fin = 0;
    pollfd attente{ConnectionNumber(affichage), POLLIN, 0};
    while (!mappee && Maintenant() - debut < 20000) {
        while (XPending(affichage) > 0) {
            XEvent evenement;
            XNextEvent(affichage, &evenement);
            if (evenement.type == MapNotify && !evenement.xmap.override_redirect) {
                fin = Maintenant();
                mappee = true;
                break;
            }
        }
        if (!mappee) {
            poll(&attente, 1, 100);
        }
    }
    kill(enfant, SIGTERM);
    int statut = 0;
    rusage usage{};
    wait4(enfant, &statut, 0, &usage);
    XCloseDisplay(affichage);
    if (!mappee) {
        std::fprintf(stderr, "%s mapped no window\n", argv[1]);
        return 1;
    }
    std::printf("%.1f %ld\n", fin - debut, usage.ru_maxrss);
    return 0;
}
