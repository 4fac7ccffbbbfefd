#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads both windows of the program through the AT-SPI bus, as a screen reader does, and works
the address as a screen reader and a mouse do.

    lire_accessibilite.py PROGRAM

In a session of its own (session_essai.py), with the screen reader announced on the bus before the
program starts, it holds:
- every control of both windows, in reading order, with its role, name, the labels that label it
  and the fields it labels, the same over several starts;
- the About window's description, which a screen reader says as the window comes up;
- the address: a press action and no place in the tab order; the action hands "mailto:" and the
  address to xdg-open, a stand-in on PATH that writes down what it is given; with a failing one,
  the action shows the box that gives the address;
- on the display, a right or middle click on the address, or a press inside it released outside,
  opens nothing, while a left click opens the mail.
"""

import os
import subprocess
import sys
import tempfile
import time
import warnings

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session_essai  # noqa: E402
from session_essai import attendre, fenetre, trouver  # noqa: E402

DEPARTS = 3

# The texts of both windows' controls, from the window suites' hand-written table.
ATTENDUS, TEXTES = session_essai.attendus()
T, A = TEXTES["Tavrune"], TEXTES["About"]

CALCUL, ASSURANCES, RESULTATS = T["Frame1"], T["Frame2"], T["Frame3"]
ADRESSE = A["Label5"]
MESSAGE_MESSAGERIE = "Aucune messagerie n'a pu être ouverte : écrivez à " + ADRESSE


def etiquette_et_champ(etiquette, cadre):
    """The rows of a label and of the field it names by its text, in that order."""
    return [("label", T[etiquette], [cadre], [T[etiquette]]),
            ("text", T[etiquette], [T[etiquette], cadre], [])]


# The labels of the result fields, top to bottom as the fields' rows stand in the table.
ETIQUETTES_RESULTATS = [ligne["nommePar"] for ligne in ATTENDUS["Tavrune"]
                        if ligne["nom"] in ATTENDUS["pretType"]["resultats"]]

# Every control of the main window in reading order: role, name, the names of what labels it and
# of what it labels. The unit list is named by the entry it shows, as Qt names a combo box on
# Linux, and labelled first by the hidden label that carries its name. Each label of an entry or
# a result is its buddy, so that the label labels it and is the first to label it, before its
# group box; the two insurance fields have names of their own, which say more than their labels.
PRINCIPALE = (
    [("panel", CALCUL, [], [])] +
    etiquette_et_champ("Label1", CALCUL) + etiquette_et_champ("Label2", CALCUL) +
    etiquette_et_champ("Label3", CALCUL) +
    [("label", "Unité de durée", [CALCUL], [T["Multi"]]),
     ("combo box", T["Multi"], ["Unité de durée", CALCUL], []),
     ("panel", ASSURANCES, [CALCUL], []),
     ("label", T["Label4"], [ASSURANCES], ["Taux annuel d'assurance en %"]),
     ("radio button", "Assurance en taux annuel", [ASSURANCES], []),
     ("text", "Taux annuel d'assurance en %", [T["Label4"], ASSURANCES], []),
     ("label", T["Label5"], [ASSURANCES], []),
     ("label", T["Label6"], [ASSURANCES], ["Montant mensuel d'assurance"]),
     ("radio button", "Assurance en montant mensuel", [ASSURANCES], []),
     ("text", "Montant mensuel d'assurance", [T["Label6"], ASSURANCES], []),
     ("push button", T["Calculer"], [CALCUL], []),
     ("push button", T["Command1"], [CALCUL], []),
     ("panel", RESULTATS, [CALCUL], [])] +
    [ligne for etiquette in ETIQUETTES_RESULTATS
     for ligne in etiquette_et_champ(etiquette, RESULTATS)])

# The texts of the About window, in their order on screen.
TEXTES_ABOUT = [A[nom] for nom in ("Label1", "Label2", "Label3", "Label4", "Label5", "Label6")]

ABOUT = ([("image", "Billet fantaisie d'un million d'euros", [], [])] +
         [("label", texte, [], []) for texte in TEXTES_ABOUT] +
         [("push button", A["CommandOK"], [], [])])

# What xdg-open's stand-in does: it writes down its arguments, one call a line, and ends with the
# status that the test has put in a file beside it.
XDG_OPEN = """#!/bin/sh
printf '%s\\n' "$*" >> "{journal}"
exit "$(cat "{statut}")"
"""


def cibles(Atspi, objet, type_relation):
    noms = []
    for relation in objet.get_relation_set():
        if relation.get_relation_type() == type_relation:
            noms += [relation.get_target(k).get_name() for k in range(relation.get_n_targets())]
    return noms


def role(Atspi, objet):
    """The role's name, a push button's as Debian 12 names it: Debian 13's at-spi2-core calls it
    "button", with the same enum value."""
    if objet.get_role() == Atspi.Role.PUSH_BUTTON:
        return "push button"
    return objet.get_role_name()


def lire(Atspi, fenetre_lue):
    """The rows of a window's controls. What a label labels is read of labels alone: Qt makes a
    group box the label of everything inside it."""
    return [(role(Atspi, c), c.get_name(), cibles(Atspi, c, Atspi.RelationType.LABELLED_BY),
             cibles(Atspi, c, Atspi.RelationType.LABEL_FOR)
             if c.get_role() == Atspi.Role.LABEL else [])
            for c in session_essai.controles(Atspi, fenetre_lue)]


def comparer(titre, lus, attendus):
    """Returns the differences as lines to print: the rows must be the same, in the same order."""
    if lus == attendus:
        return []
    ecarts = [f"{titre}: read {len(lus)} controls, expected {len(attendus)}"]
    for rang, (lu, attendu) in enumerate(zip(lus, attendus), 1):
        if lu != attendu:
            ecarts.append(f"{titre}: control {rang} is {lu}, expected {attendu}")
    ecarts += [f"{titre}: unexpected {lu}" for lu in lus[len(attendus):]]
    ecarts += [f"{titre}: missing {attendu}" for attendu in attendus[len(lus):]]
    return ecarts


class Essai:
    """The program as a screen reader and a mouse meet it, with xdg-open's stand-in on PATH."""

    def __init__(self, programme, dossier):
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        self.Atspi = Atspi
        self.programme = programme
        self.journal = os.path.join(dossier, "xdg-open.log")
        self.statut = os.path.join(dossier, "xdg-open.status")
        with open(self.journal, "w"):
            pass
        self.stand_in = os.path.join(dossier, "bin")
        os.mkdir(self.stand_in)
        chemin = os.path.join(self.stand_in, "xdg-open")
        with open(chemin, "w") as fichier:
            fichier.write(XDG_OPEN.format(journal=self.journal, statut=self.statut))
        os.chmod(chemin, 0o755)
        self.processus = None
        self.ecarts = []

    def demarrer(self, statut_xdg_open):
        with open(self.statut, "w") as fichier:
            fichier.write(f"{statut_xdg_open}\n")
        environnement = dict(os.environ, PATH=self.stand_in + os.pathsep + os.environ["PATH"])
        self.processus = subprocess.Popen([self.programme], stdin=subprocess.DEVNULL,
                                          env=environnement)
        # The program found by its own process: whatever else the bus holds is not it.
        self.appli = attendre(lambda: session_essai.application(self.Atspi, self.processus.pid),
                              "the program on the accessibility bus")
        return attendre(lambda: fenetre(self.appli, T["Tavrune"]), "the main window")

    def arreter(self):
        if self.processus:
            self.processus.terminate()
            self.processus.wait(10)
            self.processus = None

    def ouvrir_about(self, principale):
        Atspi = self.Atspi
        bouton = trouver(Atspi, principale, Atspi.Role.PUSH_BUTTON, T["Command1"])
        Atspi.Action.do_action(bouton, 0)
        return attendre(lambda: fenetre(self.appli, A["About"]), "the About window")

    def lire_les_deux(self, depart):
        principale = self.demarrer(0)
        self.ecarts += comparer(f"start {depart}, Tavrune", lire(self.Atspi, principale),
                                PRINCIPALE)
        about = self.ouvrir_about(principale)
        self.ecarts += comparer(f"start {depart}, About", lire(self.Atspi, about), ABOUT)
        description = about.get_description()
        if description != "\n".join(TEXTES_ABOUT):
            self.ecarts.append(f"start {depart}: the About window's description is "
                               f"{description!r}")
        return about

    def appels(self):
        with open(self.journal) as fichier:
            return fichier.read().splitlines()

    def adresse(self, about):
        return trouver(self.Atspi, about, self.Atspi.Role.LABEL, ADRESSE)

    def actionner(self, objet):
        """Does the press action of objet, as a screen reader does; it must be its only one."""
        Atspi = self.Atspi
        with warnings.catch_warnings():
            # Deprecated in favour of a get_name that this at-spi2-core does not have yet.
            warnings.simplefilter("ignore", DeprecationWarning)
            noms = [Atspi.Action.get_action_name(objet, i)
                    for i in range(Atspi.Action.get_n_actions(objet))]
        if [nom.lower() for nom in noms] not in (["press"], ["click"]):
            self.ecarts.append(f"the address's actions are {noms}, not one press or click")
            return
        print(f"the address's action: {noms[0]}")
        Atspi.Action.do_action(objet, 0)

    def souris(self, about):
        """Clicks on the address as a mouse does, with the buttons that must open nothing first
        and a left click last; returns whether the calls came."""
        Atspi = self.Atspi
        boite = self.adresse(about).get_extents(Atspi.CoordType.SCREEN)
        x, y = boite.x + boite.width // 2, boite.y + boite.height // 2
        xdotool = ["xdotool", "mousemove", "--sync", str(x), str(y),
                   "click", "3", "click", "2",
                   "mousedown", "1", "mousemove", "--sync", str(x), str(boite.y - 20), "mouseup", "1",
                   "mousemove", "--sync", str(x), str(y), "click", "1"]
        subprocess.run(xdotool, check=True)
        attendre(self.appels, "the left click's call of xdg-open")
        # The calls start in the order of the clicks; any that an earlier button made has had
        # the time to write its line.
        time.sleep(1)
        return self.appels()

    def adresse_par_action_et_souris(self):
        Atspi = self.Atspi
        about = self.ouvrir_about(fenetre(self.appli, T["Tavrune"]))
        adresse = self.adresse(about)
        if adresse.get_state_set().contains(Atspi.StateType.FOCUSABLE):
            self.ecarts.append("the address takes the focus")
        appels = self.souris(about)
        if appels != ["mailto:" + ADRESSE]:
            self.ecarts.append(f"a right, a middle, a dragged and a left click called xdg-open "
                               f"with {appels}, not once with the address")
        self.actionner(adresse)
        attendre(lambda: len(self.appels()) > 1, "the action's call of xdg-open")
        if self.appels()[1:] != ["mailto:" + ADRESSE]:
            self.ecarts.append(f"the address's action called xdg-open with {self.appels()[1:]}")

    def action_sans_messagerie(self):
        Atspi = self.Atspi
        principale = self.demarrer(1)
        about = self.ouvrir_about(principale)
        self.actionner(self.adresse(about))

        def boite():
            for i in range(self.appli.get_child_count()):
                enfant = self.appli.get_child_at_index(i)
                if enfant is not None and trouver(Atspi, enfant, Atspi.Role.LABEL,
                                                  MESSAGE_MESSAGERIE):
                    return enfant
            return None
        attendre(boite, "the box that gives the address when nothing opens the mail")


def dans_la_session(programme):
    session_essai.annoncer_lecteur_ecran()
    with tempfile.TemporaryDirectory() as dossier:
        essai = Essai(programme, dossier)
        try:
            # The controls reach the bus in the same order at every start.
            for depart in range(1, DEPARTS + 1):
                essai.lire_les_deux(depart)
                if depart < DEPARTS:
                    essai.arreter()
            essai.adresse_par_action_et_souris()
            essai.arreter()
            essai.action_sans_messagerie()
        finally:
            essai.arreter()
    for ecart in essai.ecarts:
        print(ecart)
    print(f"{DEPARTS} starts, {len(PRINCIPALE) + len(ABOUT)} controls read at each, "
          f"{len(essai.ecarts)} differences")
    return 1 if essai.ecarts else 0


if __name__ == "__main__":
    sys.exit(session_essai.principal(os.path.abspath(__file__), dans_la_session))
