#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads both windows of the program through the AT-SPI bus, as a screen reader does, and checks
the role, name and labels of every control.

    lire_accessibilite.py PROGRAM

It starts what a desktop session has: a virtual display on a free number, a runtime folder of its
own and a session bus, which starts the accessibility bus. Then it turns the screen reader on
there before it starts the program, which joins the bus as it does on a desktop with a screen
reader running. Several runs at once keep to their own display and buses.
"""

import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

CALCUL = "Calcul des mensualités"
ASSURANCES = "Assurances"
RESULTATS = "Résultats"

# Every control of the main window: role, name, the names of the labels that label it. The unit
# list is named by the entry it shows, as Qt names a combo box on Linux, and labelled by its own
# name first; the hidden label that carries that name is listed too.
PRINCIPALE = [
    ("panel", CALCUL, []),
    ("label", "Capital emprunté", [CALCUL]),
    ("text", "Capital emprunté", [CALCUL]),
    ("label", "Taux annuel en %", [CALCUL]),
    ("text", "Taux annuel en %", [CALCUL]),
    ("label", "Durée de l'emprunt", [CALCUL]),
    ("text", "Durée de l'emprunt", [CALCUL]),
    ("combo box", "année", ["Unité de durée", CALCUL]),
    ("label", "Unité de durée", [CALCUL]),
    ("push button", "Calculer !", [CALCUL]),
    ("push button", "A Propos", [CALCUL]),
    ("panel", ASSURANCES, [CALCUL]),
    ("label", "Taux annuel en %", [ASSURANCES]),
    ("radio button", "Assurance en taux annuel", [ASSURANCES]),
    ("text", "Taux annuel d'assurance en %", [ASSURANCES]),
    ("label", "ou", [ASSURANCES]),
    ("label", "Montant mensuel", [ASSURANCES]),
    ("radio button", "Assurance en montant mensuel", [ASSURANCES]),
    ("text", "Montant mensuel d'assurance", [ASSURANCES]),
    ("panel", RESULTATS, [CALCUL]),
    ("label", "Mensualité hors assurance", [RESULTATS]),
    ("text", "Mensualité hors assurance", [RESULTATS]),
    ("label", "Coût total des intérêts versés", [RESULTATS]),
    ("text", "Coût total des intérêts versés", [RESULTATS]),
    ("label", "Assurance mensuelle", [RESULTATS]),
    ("text", "Assurance mensuelle", [RESULTATS]),
    ("label", "Mensualité assurance inclue", [RESULTATS]),
    ("text", "Mensualité assurance inclue", [RESULTATS]),
    ("label", "Coût total du crédit (hors frais de dossier)", [RESULTATS]),
    ("text", "Coût total du crédit (hors frais de dossier)", [RESULTATS]),
    ("label", "Taux effectif global (TEG) en % l'an", [RESULTATS]),
    ("text", "Taux effectif global (TEG) en % l'an", [RESULTATS]),
]

ABOUT = [
    ("image", "", []),
    ("label", "Tavrune", []),
    ("label", "version 2   10/2009", []),
    ("label", "par l'équipe Tavrune", []),
    ("label", "Si ce logiciel vous a plu, ou que vous souhaitez le voir évoluer, "
              "n'hésitez pas à m'écrire", []),
    ("label", "tavrune@example.org", []),
    ("push button", "OK", []),
    ("label", "Merci à Gaudrel pour toutes les suggestions et les améliorations", []),
]

ATTENTE = 15


def attendre(trouver, quoi):
    """Returns what trouver finds, asking again until it finds something or time runs out."""
    fin = time.monotonic() + ATTENTE
    while time.monotonic() < fin:
        trouve = trouver()
        if trouve:
            return trouve
        time.sleep(0.1)
    sys.exit(f"not found through AT-SPI within {ATTENTE} s: {quoi}")


def application():
    bureau = Atspi.get_desktop(0)
    for i in range(bureau.get_child_count()):
        appli = bureau.get_child_at_index(i)
        if appli is not None and (appli.get_name() or "").lower() == "tavrune":
            return appli
    return None


def fenetre(appli, titre):
    for i in range(appli.get_child_count()):
        enfant = appli.get_child_at_index(i)
        if enfant is not None and enfant.get_name() == titre and enfant.get_child_count() > 0:
            return enfant
    return None


def etiquettes(objet):
    noms = []
    for relation in objet.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            noms += [relation.get_target(k).get_name() for k in range(relation.get_n_targets())]
    return noms


def controles(objet):
    """Yields every control under objet, the entries inside a combo box's list excepted."""
    for i in range(objet.get_child_count()):
        enfant = objet.get_child_at_index(i)
        yield enfant
        if enfant.get_role() != Atspi.Role.COMBO_BOX:
            yield from controles(enfant)


def role(objet):
    """The role's name, a push button's as Debian 12 names it: Debian 13's at-spi2-core calls it
    "button", with the same enum value."""
    if objet.get_role() == Atspi.Role.PUSH_BUTTON:
        return "push button"
    return objet.get_role_name()


def lire(fenetre_lue):
    return [(role(c), c.get_name(), etiquettes(c)) for c in controles(fenetre_lue)]


def comparer(titre, lus, attendus):
    """Returns the differences, in either direction, as lines to print."""
    cle = lambda ligne: (ligne[0], ligne[1], tuple(ligne[2]))  # noqa: E731
    restants = sorted(map(cle, lus))
    ecarts = []
    for ligne in map(cle, attendus):
        if ligne in restants:
            restants.remove(ligne)
        else:
            ecarts.append(f"{titre}: missing {ligne}")
    ecarts += [f"{titre}: unexpected {ligne}" for ligne in restants]
    return ecarts


def lire_sur_le_bus(programme):
    """Reads the program's windows, once the display and the session bus are there."""
    # What a screen reader does when it starts: it says so on the accessibility bus's status,
    # which every toolkit watches.
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled",
                                             GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, -1, None)
    processus = subprocess.Popen([programme], stdin=subprocess.DEVNULL)
    try:
        appli = attendre(application, "the program")
        principale = attendre(lambda: fenetre(appli, "Tavrune"), "the main window")
        ecarts = comparer("Tavrune", lire(principale), PRINCIPALE)

        bouton = next(c for c in controles(principale)
                      if c.get_role() == Atspi.Role.PUSH_BUTTON and c.get_name() == "A Propos")
        Atspi.Action.do_action(bouton, 0)
        about = attendre(lambda: fenetre(appli, "A Propos de Tavrune"), "the About window")
        ecarts += comparer("About", lire(about), ABOUT)
    finally:
        processus.terminate()
        processus.wait(10)
    for ecart in ecarts:
        print(ecart)
    print(f"{len(PRINCIPALE) + len(ABOUT)} controls read, {len(ecarts)} differences")
    return 1 if ecarts else 0


def principal():
    if sys.argv[1] == "--sur-le-bus":
        return lire_sur_le_bus(sys.argv[2])
    # Xvfb picks a display number that no other server holds and writes it out, so that two runs
    # never race for one. It must not reset when its last client leaves: the accessibility
    # library's look at the root window is such a client, and a program connecting during the
    # reset is turned away.
    lecture, ecriture = os.pipe()
    serveur = subprocess.Popen(["Xvfb", "-displayfd", str(ecriture), "-screen", "0", "1280x800x24",
                                "-nolisten", "tcp", "-noreset"], pass_fds=(ecriture,),
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    os.close(ecriture)
    with os.fdopen(lecture, "rb") as numero:
        affichage = numero.readline().strip().decode()
    try:
        if not affichage:
            sys.exit("Xvfb did not start")
        # The accessibility bus puts its socket in the runtime folder.
        with tempfile.TemporaryDirectory() as execution:
            environnement = dict(os.environ, DISPLAY=":" + affichage, XDG_RUNTIME_DIR=execution)
            return subprocess.run(["dbus-run-session", "--", sys.executable, __file__,
                                   "--sur-le-bus", sys.argv[1]],
                                  env=environnement, stdin=subprocess.DEVNULL).returncode
    finally:
        serveur.terminate()
        serveur.wait(10)


if __name__ == "__main__":
    sys.exit(principal())
