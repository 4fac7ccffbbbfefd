#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Holds how the program ends where it cannot do what it was asked, run as a user runs it.

    verifier_sorties.py PROGRAM

- --version and --help whose text cannot be written (a full disk, a closed output) end with
  status 1 and one French line on stderr that names the error;
- a reader that closes the pipe early is no error: nothing on stderr, whether the signal ends the
  program or is ignored and the write fails;
- a display that is named but cannot be reached, X11 or Wayland, ends with status 1 and one
  French line that names it, with no abort and no core;
- where the display starts, what Qt said while it started is passed on, with its kind and its
  category, in its order.
"""

import os
import signal
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pause_essais  # noqa: E402,F401  (time.sleep on a relative time limit)

PROGRAMME = sys.argv[1]
echecs = []


# The bare environment that every case starts the program in, before its own variables.
ENVIRONNEMENT_NU = {"PATH": "/usr/bin:/bin", "HOME": tempfile.gettempdir(), "LC_ALL": "C.UTF-8"}


def lancer(arguments, environnement=None, **options):
    """Runs the program with a bare environment and returns its status and stderr."""
    base = dict(ENVIRONNEMENT_NU, **(environnement or {}))
    fin = subprocess.run([PROGRAMME, *arguments], env=base, stdin=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, timeout=60, check=False, **options)
    return fin.returncode, fin.stderr.decode("utf-8")


def verifier(cas, condition, detail):
    print(("ok   " if condition else "FAIL ") + cas + ("" if condition else ": " + detail))
    if not condition:
        echecs.append(cas)


def une_ligne(texte):
    return texte.endswith("\n") and texte.count("\n") == 1 and texte.startswith("tavrune : ")


def fermer_sortie():
    os.close(1)


for option in ("--version", "--help"):
    with open("/dev/full", "wb") as plein:
        statut, erreurs = lancer([option], stdout=plein)
    verifier(f"{option} >/dev/full", statut == 1 and une_ligne(erreurs)
             and "plus de place sur le périphérique" in erreurs, f"status {statut}, {erreurs!r}")
    statut, erreurs = lancer([option], preexec_fn=fermer_sortie)
    verifier(f"{option} >&-", statut == 1 and une_ligne(erreurs) and "fermée" in erreurs,
             f"status {statut}, {erreurs!r}")
    # The reader is gone before the program writes: with the signal as it is by default it ends
    # the program, as it does any; ignored, the write fails with EPIPE.
    for ignore in (False, True):
        lecture, ecriture = os.pipe()
        os.close(lecture)

        def signal_tube(ignore=ignore):
            signal.signal(signal.SIGPIPE, signal.SIG_IGN if ignore else signal.SIG_DFL)

        statut, erreurs = lancer([option], stdout=ecriture, preexec_fn=signal_tube)
        os.close(ecriture)
        attendu = 0 if ignore else -signal.SIGPIPE
        verifier(f"{option} to a closed pipe, SIGPIPE {'ignored' if ignore else 'default'}",
                 statut == attendu and erreurs == "", f"status {statut}, {erreurs!r}")


def ecran_libre():
    """Returns a display number that no X server here listens on, by socket file or name."""
    with open("/proc/net/unix", encoding="utf-8") as sockets:
        pris = sockets.read()
    for numero in range(4000 + os.getpid() % 1000, 6000):
        nom = f"/tmp/.X11-unix/X{numero}"
        if not os.path.exists(nom) and nom not in pris:
            return numero
    raise SystemExit("no free display number")


with tempfile.TemporaryDirectory() as execution:
    os.chmod(execution, 0o700)
    numero = ecran_libre()
    cas = {
        "X11": ({"DISPLAY": f":{numero}"}, f"DISPLAY=:{numero}"),
        "Wayland": ({"WAYLAND_DISPLAY": "tavrune-absent", "XDG_RUNTIME_DIR": execution},
                    "WAYLAND_DISPLAY=tavrune-absent"),
    }
    for nom, (environnement, nomme) in cas.items():
        statut, erreurs = lancer([], environnement, stdout=subprocess.DEVNULL)
        # The line's words are test_demarrage's; here, that the real program ends with it.
        verifier(f"unreachable {nom} display", statut == 1 and une_ligne(erreurs)
                 and nomme in erreurs,
                 f"status {statut}, {erreurs!r}")


def messages_demarrage():
    """Starts the program on the offscreen platform with Qt's plugin loading told, reads stderr
    up to the line that loads that platform, then ends the program, which is waiting on its
    window."""
    environnement = dict(ENVIRONNEMENT_NU, QT_QPA_PLATFORM="offscreen", QT_DEBUG_PLUGINS="1",
                         QT_MESSAGE_PATTERN="%{type} %{category}: %{message}")
    lignes = []
    with subprocess.Popen([PROGRAMME], env=environnement, stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE) as programme:
        # Should the platform's line never come, the program is ended after a minute.
        minuteur = threading.Timer(60, programme.kill)
        minuteur.start()
        for ligne in programme.stderr:
            lignes.append(ligne.decode("utf-8", "replace").rstrip("\n"))
            if "factoryloader: looking at" in lignes[-1] and "offscreen" in lignes[-1]:
                break
        minuteur.cancel()
        programme.kill()
    return lignes


lignes = messages_demarrage()
# Qt looks in its platforms folder first, then at the plugins there: held back in their order,
# the folder's line comes first, and the offscreen plugin's after it.
chargeur = [ligne for ligne in lignes if ligne.startswith("debug qt.core.plugin.factoryloader: ")]
verifier("Qt's messages while the display starts, passed on",
         len(chargeur) >= 2 and "checking directory path" in chargeur[0]
         and chargeur[0].endswith('/plugins/platforms" ...')
         and "looking at" in chargeur[-1] and "offscreen" in chargeur[-1],
         f"{len(lignes)} lines: {lignes[:5]!r}")

print(f"{len(echecs)} failed")
sys.exit(1 if echecs else 0)
