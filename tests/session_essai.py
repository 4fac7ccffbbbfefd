# SPDX-License-Identifier: GPL-3.0-or-later
"""A desktop session of a test's own, for the tests that read the program as a screen reader does.

A script calls ouvrir_session(), which starts what a desktop session has and then runs the same
script again inside it with "--dans-la-session" and its own arguments:

- a virtual X display on a number drawn far above those that other programs take (:0, :1, :99),
  Xvfb telling on -displayfd when it is ready; a number that another server holds is refused
  by Xvfb's lock, and another is drawn. It never resets: by default Xvfb resets when its last
  client leaves, and a client that connects meanwhile, such as the program just after the
  accessibility bus has looked at the display, is refused ("could not connect to display");
- a cookie of its own on that display, in an XAUTHORITY file of its own, so that no client of
  another session gets in and no client of this one takes another session's cookie;
- a runtime folder and a home of its own, where the accessibility bus puts its socket and the
  screen reader its settings;
- a session bus, which starts the accessibility bus of the session when first asked.

Nothing of the caller's own session reaches it: the variables that name another display, bus or
runtime folder are dropped, so that every process of the test connects to this display and these
buses and to no other.
"""

import json
import os
import random
import struct
import subprocess
import sys
import tempfile
import time

import pause_essais  # noqa: F401  (time.sleep on a relative time limit)

ATTENTE = 15

# The display numbers drawn, and how many draws before giving up.
AFFICHAGES = range(1000, 30000)
ESSAIS_AFFICHAGE = 20

# What names the caller's own display, buses and desktop: none of it may leak into the session.
VARIABLES_DE_SESSION = ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "AT_SPI_BUS_ADDRESS",
                        "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE",
                        "XDG_CURRENT_DESKTOP", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                        "XDG_CACHE_HOME", "XDG_STATE_HOME", "SESSION_MANAGER", "GTK_MODULES",
                        "QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON")


def principal(script, dans_la_session):
    """Runs a test script: in a new session of its own when called with the program, and
    dans_la_session(program) when called again inside it."""
    if sys.argv[1] == "--dans-la-session":
        return dans_la_session(sys.argv[2])
    return ouvrir_session(script, sys.argv[1:])


def attendus():
    """Returns what the window suites hold by hand, from the program that TAVRUNE_ATTENDUS names
    (exporter_attendus): each window's rows in their order, and the type loan. Also returns, by
    window, a map from each row's name to its text."""
    sortie = subprocess.run([os.environ["TAVRUNE_ATTENDUS"]], check=True,
                            stdout=subprocess.PIPE).stdout
    tout = json.loads(sortie)
    textes = {fenetre: {ligne["nom"]: ligne["texte"] for ligne in tout[fenetre]}
              for fenetre in ("Tavrune", "About")}
    return tout, textes


def ecrire_cookie(chemin):
    """Writes an Xauthority file with one random MIT-MAGIC-COOKIE-1 for any host and display."""
    def champ(octets):
        return struct.pack(">H", len(octets)) + octets
    famille_quelconque = 0xFFFF
    with open(chemin, "wb") as fichier:
        fichier.write(struct.pack(">H", famille_quelconque) + champ(b"") + champ(b"") +
                      champ(b"MIT-MAGIC-COOKIE-1") + champ(os.urandom(16)))
    os.chmod(chemin, 0o600)


def demarrer_xvfb(autorisation):
    """Starts Xvfb on a display of its own; returns the server and the display's number."""
    for _ in range(ESSAIS_AFFICHAGE):
        lecture, ecriture = os.pipe()
        serveur = subprocess.Popen(
            ["Xvfb", f":{random.choice(AFFICHAGES)}", "-displayfd", str(ecriture), "-auth",
             autorisation, "-noreset", "-nolisten", "tcp", "-screen", "0", "1280x800x24"],
            pass_fds=(ecriture,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(ecriture)
        # The number comes once the server listens; nothing comes when it could not start.
        with os.fdopen(lecture, "rb") as numero:
            affichage = numero.readline().strip().decode()
        if affichage:
            return serveur, affichage
        serveur.wait(10)
    sys.exit(f"Xvfb did not start on any of {ESSAIS_AFFICHAGE} displays drawn")


def ouvrir_session(script, arguments):
    """Runs script again inside a session of its own; returns its exit status."""
    with tempfile.TemporaryDirectory(prefix="tavrune-session-") as dossier:
        autorisation = os.path.join(dossier, "Xauthority")
        ecrire_cookie(autorisation)
        serveur, affichage = demarrer_xvfb(autorisation)
        try:
            execution = os.path.join(dossier, "run")
            maison = os.path.join(dossier, "home")
            os.mkdir(execution, 0o700)
            os.mkdir(maison)
            environnement = {cle: valeur for cle, valeur in os.environ.items()
                             if cle not in VARIABLES_DE_SESSION}
            environnement.update(DISPLAY=":" + affichage, XAUTHORITY=autorisation,
                                 XDG_RUNTIME_DIR=execution, HOME=maison, QT_QPA_PLATFORM="xcb",
                                 GSETTINGS_BACKEND="memory")
            return subprocess.run(["dbus-run-session", "--", sys.executable, script,
                                   "--dans-la-session", *arguments],
                                  env=environnement, stdin=subprocess.DEVNULL).returncode
        finally:
            serveur.terminate()
            serveur.wait(10)


def attendre(trouver, quoi, attente=ATTENTE):
    """Returns what trouver finds, asking again until it finds something or time runs out."""
    fin = time.monotonic() + attente
    while time.monotonic() < fin:
        trouve = trouver()
        if trouve:
            return trouve
        time.sleep(0.1)
    sys.exit(f"not found within {attente} s: {quoi}")


def annoncer_lecteur_ecran():
    """Does what a screen reader does when it starts: it says so on the accessibility bus's
    status, which every toolkit watches, so that a program started afterwards joins the bus.
    IsEnabled is on every version of the bus; ScreenReaderEnabled is set too where the bus still
    has it (at-spi2-core 2.62 dropped it)."""
    from gi.repository import Gio, GLib
    session = Gio.bus_get_sync(Gio.BusType.SESSION)

    def proprietes(methode, arguments, reponse=None):
        return session.call_sync("org.a11y.Bus", "/org/a11y/bus",
                                 "org.freedesktop.DBus.Properties", methode, arguments,
                                 reponse and GLib.VariantType(reponse),
                                 Gio.DBusCallFlags.NONE, -1, None)

    (statut,) = proprietes("GetAll", GLib.Variant("(s)", ("org.a11y.Status",)),
                           "(a{sv})").unpack()
    for nom in ("IsEnabled", "ScreenReaderEnabled"):
        if nom in statut:
            proprietes("Set", GLib.Variant("(ssv)", ("org.a11y.Status", nom,
                                                     GLib.Variant("b", True))))


def application(Atspi, pid):
    """Returns the application of process pid on the accessibility bus, or None."""
    bureau = Atspi.get_desktop(0)
    for i in range(bureau.get_child_count()):
        appli = bureau.get_child_at_index(i)
        try:
            if appli is not None and appli.get_process_id() == pid:
                return appli
        except Exception:  # an application that has just left the bus
            continue
    return None


def controles(Atspi, objet):
    """Yields every control under objet, in the order of the tree, the entries inside a combo
    box's list excepted."""
    for i in range(objet.get_child_count()):
        enfant = objet.get_child_at_index(i)
        yield enfant
        if enfant.get_role() != Atspi.Role.COMBO_BOX:
            yield from controles(Atspi, enfant)


def fenetre(appli, titre):
    """Returns the application's window of that title once it holds its controls, or None."""
    for i in range(appli.get_child_count()):
        enfant = appli.get_child_at_index(i)
        if enfant is not None and enfant.get_name() == titre and enfant.get_child_count() > 0:
            return enfant
    return None


def trouver(Atspi, racine, role_voulu, nom):
    """Returns the first control under racine of that role and name, or None."""
    return next((c for c in controles(Atspi, racine)
                 if c.get_role() == role_voulu and c.get_name() == nom), None)
