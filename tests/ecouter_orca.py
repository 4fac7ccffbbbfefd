#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the program by keyboard under Orca, Debian's screen reader, and holds what Orca says.

    ecouter_orca.py PROGRAM

In a session of its own (session_essai.py) it starts Orca with its speech and braille output off
(-d speech -d braille: with braille on, Orca keeps looking for a braille display and after a
while stops answering the program's key events) and its debug log kept, whose SPEECH OUTPUT lines
are what Orca would say. Then it types a loan, calculates, walks the results with Tab and opens
the About window with the keyboard, waiting at each key until the focus has moved. Orca writes
its log in chunks, and only in full when it ends: so the log is read once Orca has ended, and
each utterance is placed by its own time stamp among the moments at which the keys were pressed.
A stop's speech ends where Orca echoes the next key: Orca may still be speaking of a control when
the next key is already on its way, but it says all it has to say of it before it handles that
key.

It holds:
- each result heard with its label and then its value, as Tab reaches it;
- every text of the About window heard in its order on screen as the window opens, after its
  title, with no key pressed;
- the unit list's name as Tab reaches it;
- Orca's echo of the key after each stop held, in the words of the session's French: without it
  the stop's speech has no known end;
- where the program's Qt says them, each entry's label as Tab reaches it and the unit list's value
  (PAS_DIT_AVANT_QT68 below).
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from datetime import datetime

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session_essai  # noqa: E402
from session_essai import attendre  # noqa: E402

# The type loan and its results, worked out by hand for the window suites, and the texts of both
# windows from their hand-written table.
ATTENDUS, TEXTES = session_essai.attendus()
T, A = TEXTES["Tavrune"], TEXTES["About"]
_TYPE = ATTENDUS["pretType"]
# The main window's stops in the amount mode, in the order of the tab cycle.
_ARRETS = sorted((ligne for ligne in ATTENDUS["Tavrune"]
                  if ligne["arret"] >= 0 and ligne["mode"] != "taux"),
                 key=lambda ligne: ligne["arret"])
_RANG = {ligne["nom"]: rang for rang, ligne in enumerate(_ARRETS)}


def nom_du_focus(ligne):
    """What the focus is named at a stop: the label that names it, or its own text (the unit list
    shows its value); the insurance field has a name of its own."""
    if ligne["nom"] == "Assucout":
        return "Montant mensuel d'assurance"
    return T[ligne["nommePar"]] if "nommePar" in ligne else ligne["texte"]


# The stops after the first, where the focus starts, up to « Calculer ! », each by the name of its
# focus with what is typed there, None where nothing is; and what is typed, by the name of each
# entry.
AVANT_CALCULER = [(nom_du_focus(ligne), _TYPE["saisies"].get(ligne["nom"]))
                  for ligne in _ARRETS[1:_RANG["Calculer"]]]
SAISIES = [(nom, texte) for nom, texte in AVANT_CALCULER if texte is not None]
# The results in the order of their tab stops: the label that names each, its value.
RESULTATS = [(T[ligne["nommePar"]], _TYPE["resultats"][ligne["nom"]])
             for ligne in _ARRETS if ligne["nom"] in _TYPE["resultats"]]
# The stops after « Calculer ! », up to « A Propos ».
APRES_CALCULER = [nom_du_focus(ligne)
                  for ligne in _ARRETS[_RANG["Calculer"] + 1:_RANG["Command1"] + 1]]
TITRE_ABOUT = A["About"]
TEXTES_ABOUT = [A[nom] for nom in ("Label1", "Label2", "Label3", "Label4", "Label5", "Label6")]

UNITE, VALEUR_UNITE = "Unité de durée", T["Multi"]

# The keys that drive the program, and the words by which Orca echoes them in French.
ECHOS = {"Tab": "tabulation", "space": "espace"}

# What Debian 12's toolkit leaves unsaid (Qt 6.4 with Orca 43), as a bare Qt 6.4 form does too:
# an empty entry reached by Tab is silent (Orca says only "tabulation"), and the unit list is
# spoken without its value ("Unité de durée combo box."). Held from Qt 6.8 on, where Orca says
# them.
PAS_DIT_AVANT_QT68 = [nom for nom, _ in SAISIES] + [VALEUR_UNITE]

# Orca refuses to start while another Orca of the same user runs anywhere on the machine, which
# other sessions' tests may do; this one is alone on its display and buses, and its pgrep says so.
PGREP = "#!/bin/sh\nexit 1\n"

DEBUT_PAROLE = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)$")
# An utterance ends with its closing quote and, from some version of Orca on, its voice, whose
# dictionary may run over several lines.
FIN_PAROLE = re.compile(r"^(.*)'\s*(\{.*\})?\s*$", re.S)


def secondes(heures, minutes, reste):
    return int(heures) * 3600 + int(minutes) * 60 + float(reste)


def maintenant():
    """The time of day in seconds, on Orca's clock: its time stamps are local times of day."""
    instant = datetime.now()
    return instant.hour * 3600 + instant.minute * 60 + instant.second + instant.microsecond / 1e6


def depuis(debut, heure):
    """Returns the seconds from the time of day debut to the time of day heure, within half a
    day either way, so that a run across midnight keeps its order: Orca's stamps and the keys'
    moments alike, since the time zone decides when midnight comes."""
    ecart = heure - debut
    if ecart < -43200:
        ecart += 86400
    return ecart


def paroles(journal, debut):
    """Returns Orca's utterances as (time, text), in the order of their time stamps, times
    counted from debut so that a run across midnight keeps its order."""
    lues = []
    with open(journal, encoding="utf-8", errors="replace") as fichier:
        lignes = fichier.read().split("\n")
    rang = 0
    while rang < len(lignes):
        debut_trouve = DEBUT_PAROLE.match(lignes[rang])
        rang += 1
        if not debut_trouve:
            continue
        instant = depuis(debut, secondes(*debut_trouve.group(1, 2, 3)))
        # An utterance over several lines goes on with lines that Orca indents by 18 blanks.
        morceaux = [debut_trouve.group(4)]
        while not FIN_PAROLE.match(morceaux[-1]) and rang < len(lignes) and \
                lignes[rang].startswith(" " * 18):
            morceaux.append(lignes[rang][18:])
            rang += 1
        texte = "\n".join(morceaux)
        fin = FIN_PAROLE.match(texte)
        if fin:
            texte = fin.group(1)
        lues.append((instant, texte))
    lues.sort(key=lambda parole: parole[0])
    return lues


def normaliser(texte):
    return " ".join(texte.split())


def manquants_dans_l_ordre(entendus, attendus):
    """Returns those of attendus that are not heard in their order in entendus, each after the
    one before it."""
    tout = normaliser(" | ".join(entendus))
    position = 0
    manquants = []
    for attendu in attendus:
        trouve = tout.find(normaliser(attendu), position)
        if trouve < 0:
            manquants.append(attendu)
        else:
            position = trouve + len(normaliser(attendu))
    return manquants


class Pilote:
    """The program and Orca in the session, the keyboard and the bus to drive and watch them."""

    def __init__(self, programme, dossier):
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        self.Atspi = Atspi
        self.programme = programme
        self.dossier = dossier
        self.journal = os.path.join(dossier, "orca.log")
        self.erreurs_orca = os.path.join(dossier, "orca.err")
        self.orca = None
        self.processus = None
        self.debut = maintenant()
        self.moments = {}
        # Each key pressed: when, and the word by which Orca echoes it.
        self.frappes = []
        self.lu = 0
        self.qt = (0, 0)

    def version_qt(self):
        """The version of the Qt that the program runs on, as it tells the bus."""
        try:
            return tuple(int(x) for x in self.appli.get_toolkit_version().split(".")[:2])
        except (ValueError, AttributeError):
            return (0, 0)

    def evenements_enregistres(self):
        """The events for which some client listens on the accessibility bus."""
        from gi.repository import Gio, GLib
        session = Gio.bus_get_sync(Gio.BusType.SESSION)
        adresse = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                    "GetAddress", None, GLib.VariantType("(s)"),
                                    Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
        bus = Gio.DBusConnection.new_for_address_sync(
            adresse, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        try:
            reponse = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                    "org.a11y.atspi.Registry", "GetRegisteredEvents", None,
                                    None, Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
        finally:
            bus.close_sync(None)
        return {evenement for _, evenement in reponse}

    def demarrer_orca(self):
        outils = os.path.join(self.dossier, "bin")
        os.mkdir(outils)
        with open(os.path.join(outils, "pgrep"), "w") as fichier:
            fichier.write(PGREP)
        os.chmod(os.path.join(outils, "pgrep"), 0o755)
        environnement = dict(os.environ, PATH=outils + os.pathsep + os.environ["PATH"])
        # Orca is a Python program: its script is run with the tests' own time.sleep
        # (pause_essais.py), which its event queue calls at each event, and which a clock shifted
        # by a preloaded library would otherwise fail. What Orca writes on stderr (a Python
        # traceback, say) is kept for a failure's report.
        orca = shutil.which("orca", path=environnement["PATH"])
        lanceur = ("import runpy, sys; sys.path.insert(0, sys.argv.pop(1)); import pause_essais; "
                   "del sys.argv[0]; runpy.run_path(sys.argv[0], run_name='__main__')")
        with open(self.erreurs_orca, "wb") as erreurs:
            self.orca = subprocess.Popen(
                [sys.executable, "-c", lanceur, os.path.dirname(os.path.abspath(__file__)), orca,
                 "-u", os.path.join(self.dossier, "reglages"), "-d", "speech", "-d", "braille",
                 "--debug-file", self.journal],
                env=environnement, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=erreurs)
        # Orca listens for windows and focus once its scripts are active; its key listener
        # follows at once. The focus is a state change for every Orca, Orca 48 no longer
        # registering the older "Focus:" event.
        attendre(lambda: {"Window:Activate:", "Object:StateChanged:Focused"} <=
                 self.evenements_enregistres(),
                 "Orca listening on the accessibility bus", attente=30)
        time.sleep(1)

    def arreter_orca(self):
        """Ends Orca so that it writes its whole log. It handles the signal once an event from
        the bus wakes its main loop: a key in the program, then the program's own end."""
        if not self.orca:
            self.arreter_programme()
            return
        self.orca.send_signal(signal.SIGTERM)
        if self.processus:
            subprocess.run(["xdotool", "key", "shift"], stderr=subprocess.DEVNULL)
        self.arreter_programme()
        try:
            self.orca.wait(15)
        except subprocess.TimeoutExpired:
            self.orca.kill()
            self.orca.wait()
            print("Orca did not end on its signal; its log may be cut short")
        self.orca = None

    def demarrer_programme(self):
        self.processus = subprocess.Popen([self.programme], stdin=subprocess.DEVNULL)
        self.appli = attendre(lambda: session_essai.application(self.Atspi, self.processus.pid),
                              "the program on the accessibility bus")
        attendre(lambda: self.fenetre(T["Tavrune"]), "the main window")
        self.qt = self.version_qt()
        # No window manager gives the window the focus: it is given directly.
        subprocess.run(["xdotool", "search", "--sync", "--pid", str(self.processus.pid),
                        "--name", "^Tavrune$", "windowfocus", "--sync"],
                       check=True, stdout=subprocess.DEVNULL)

    def arreter_programme(self):
        if self.processus:
            self.processus.terminate()
            self.processus.wait(10)
            self.processus = None

    def fenetre(self, titre):
        return session_essai.fenetre(self.appli, titre)

    def focalise(self):
        """The name of the control that has the focus, or None."""
        for i in range(self.appli.get_child_count()):
            fenetre = self.appli.get_child_at_index(i)
            if fenetre is None:
                continue
            for objet in session_essai.controles(self.Atspi, fenetre):
                if objet.get_state_set().contains(self.Atspi.StateType.FOCUSED):
                    return objet.get_name()
        return None

    def touche(self, touche, focus_attendu):
        """Presses a key, waits for the focus on the control named focus_attendu, then for Orca
        to move there too: Orca drops a focus that has gone again by the time it looks."""
        self.moments.setdefault(focus_attendu, self.frapper(touche))
        attendre(lambda: self.focalise() == focus_attendu, f"the focus on {focus_attendu}")
        self.attendre_orca(focus_attendu)

    def attendre_orca(self, nom):
        """Waits until Orca's log tells that Orca has moved to the control named nom, for a
        while only: the log comes in chunks, and the line may still be in Orca's buffer."""
        # Orca 43 writes "locusOfFocus ... to [text | NAME]", Orca 48 "locus of focus ... to
        # [text: 'NAME']".
        self.attendre_journal([re.compile(r"Changing locus ?of ?Focus from .* to \[[^]|:]*(\| |: ')"
                                          + re.escape(nom) + r"'?\]\. Notify", re.IGNORECASE)])

    def attendre_resultats_pris(self):
        """Waits until Orca has taken from its queue the insertion of every result's text, and
        so every event that the calculation queued before it: a caret event of a result still
        queued when Tab brings the focus there would move Orca to it silently, and the focus
        event that follows would then leave its label unsaid (seen once in twelve runs under
        load). The last of these lines often stays in Orca's buffer: the wait then ends at its
        bound."""
        # Orca 43 writes "Dequeued object:text-changed:insert [text | NAME]", Orca 48
        # "Dequeued object:text-changed:insert for [text: 'NAME']".
        self.attendre_journal([re.compile(r"Dequeued object:text-changed:insert (for )?"
                                          r"\[[^]|:]*(\| |: ')" + re.escape(nom) + r"'?\]")
                               for nom, _ in RESULTATS])

    def attendre_journal(self, motifs):
        """Waits until Orca's log holds a line for each of the patterns, for a while only: the
        log comes in chunks, and a line may still be in Orca's buffer."""
        fin = time.monotonic() + 3
        while motifs and time.monotonic() < fin:
            with open(self.journal, "rb") as fichier:
                fichier.seek(self.lu)
                suite = fichier.read()
            # Whole lines only: the last one may still be coming.
            complet = suite[:suite.rfind(b"\n") + 1]
            for ligne in complet.decode("utf-8", errors="replace").splitlines(keepends=True):
                self.lu += len(ligne.encode("utf-8", errors="replace"))
                motifs = [motif for motif in motifs if not motif.search(ligne)]
                if not motifs:
                    return
            time.sleep(0.05)

    def frapper(self, touche):
        """Presses a key; returns when."""
        instant = depuis(self.debut, maintenant())
        self.frappes.append((instant, ECHOS[touche]))
        subprocess.run(["xdotool", "key", touche], check=True)
        return instant

    def taper(self, texte):
        subprocess.run(["xdotool", "type", "--delay", "40", texte], check=True)

    def conduire(self):
        attendre(lambda: self.focalise() == "Assurance en montant mensuel",
                 "the focus in the radio group at start")
        for nom, texte in AVANT_CALCULER:
            self.touche("Tab", nom)
            if texte is not None:
                self.taper(texte)
                attendre(lambda: self.valeur(nom) == texte, f"{texte} in {nom}")
        self.touche("Tab", T["Calculer"])
        self.moments["calcul"] = self.frapper("space")
        attendre(lambda: self.valeur(RESULTATS[0][0]) == RESULTATS[0][1], "the results")
        self.attendre_resultats_pris()
        for nom in APRES_CALCULER:
            self.touche("Tab", nom)
        self.moments["about"] = self.frapper("space")
        attendre(lambda: self.fenetre(TITRE_ABOUT), "the About window")
        attendre(lambda: self.focalise() == A["CommandOK"], "the focus on OK")
        # Orca speaks on its own time after the window has come up.
        time.sleep(3)

    def valeur(self, nom):
        fenetre = self.fenetre(T["Tavrune"])
        champ = fenetre and session_essai.trouver(self.Atspi, fenetre, self.Atspi.Role.TEXT, nom)
        return self.Atspi.Text.get_text(champ, 0, -1) if champ else None


def juger(pilote, qt):
    """Returns the differences between what Orca said and what it must say, as lines."""
    toutes = paroles(pilote.journal, pilote.debut)
    if not toutes:
        for nom, chemin in (("log", pilote.journal), ("stderr", pilote.erreurs_orca)):
            with open(chemin, encoding="utf-8", errors="replace") as fichier:
                lignes = fichier.read().splitlines()
            print(f"Orca's {nom}, {len(lignes)} lines, the last 40:")
            for ligne in lignes[-40:]:
                print("  " + ligne)
        return ["Orca's log holds no speech"]
    ecarts = []

    def entre(debut, fin):
        return [texte for instant, texte in toutes if debut <= instant < fin]

    # The stops whose next key Orca did not echo, in the words of ECHOS: their speech has no
    # known end, and ending it at the key would drop what Orca says of the stop after the key
    # has gone (as when Orca speaks another language than the session's).
    sans_echo = {}

    def arret(nom):
        """What Orca said from the key that brought the focus to nom until it echoed the next."""
        debut = pilote.moments[nom]
        suivante = next(((instant, echo) for instant, echo in pilote.frappes if instant > debut),
                        None)
        if suivante is None:
            return entre(debut, float("inf"))
        fin = next((instant for instant, texte in toutes
                    if instant >= suivante[0] and normaliser(texte) == suivante[1]), None)
        if fin is None:
            sans_echo[nom] = suivante[1]
            fin = suivante[0]
        return entre(debut, fin)

    about = pilote.moments["about"]
    # Orca 43 says a result's whole text as Tab selects it, then its name: both are held, in
    # either order, while the focus is there.
    for nom, valeur in RESULTATS:
        entendus = normaliser(" | ".join(arret(nom)))
        ecarts += [f"result {nom!r}: {mot!r} not heard as Tab reaches it"
                   for mot in (nom, valeur) if normaliser(mot) not in entendus]
    ecarts += [f"About window: not heard in order on opening: {texte!r}"
               for texte in manquants_dans_l_ordre(entre(about, float("inf")),
                                                  [TITRE_ABOUT] + TEXTES_ABOUT)]
    if qt >= (6, 8):
        for nom, _ in SAISIES:
            if normaliser(nom) not in normaliser(" | ".join(arret(nom))):
                ecarts.append(f"entry {nom!r}: its name not heard as Tab reaches it")
        ecarts += [f"unit list: not heard in order: {mot!r}"
                   for mot in manquants_dans_l_ordre(arret(VALEUR_UNITE), [UNITE, VALEUR_UNITE])]
    else:
        if normaliser(UNITE) not in normaliser(" | ".join(arret(VALEUR_UNITE))):
            ecarts.append(f"unit list: its name {UNITE!r} not heard as Tab reaches it")
        print(f"left unsaid by Qt {qt[0]}.{qt[1]}, not held: {PAS_DIT_AVANT_QT68}")
    ecarts += [f"stop {nom!r}: the next key's echo {echo!r} not heard, so its speech has no end"
               for nom, echo in sans_echo.items()]
    if ecarts:
        print("Orca said, by time stamp:")
        for instant, texte in toutes:
            print(f"  {instant:8.3f} {texte!r}")
        print("the keys, by time: " +
              ", ".join(f"{quoi} {instant:.3f}" for quoi, instant in
                        sorted(pilote.moments.items(), key=lambda m: m[1])))
    return ecarts


def dans_la_session(programme):
    session_essai.annoncer_lecteur_ecran()
    with tempfile.TemporaryDirectory() as dossier:
        pilote = Pilote(programme, dossier)
        try:
            pilote.demarrer_orca()
            pilote.demarrer_programme()
            pilote.conduire()
        finally:
            pilote.arreter_orca()
        ecarts = juger(pilote, pilote.qt)
        # Whoever looks into a failure can keep Orca's whole log.
        if os.environ.get("TAVRUNE_JOURNAL_ORCA"):
            shutil.copyfile(pilote.journal, os.environ["TAVRUNE_JOURNAL_ORCA"])
    for ecart in ecarts:
        print(ecart)
    print(f"{len(RESULTATS)} results and {len(TEXTES_ABOUT)} About texts listened for, "
          f"{len(ecarts)} differences")
    return 1 if ecarts else 0


if __name__ == "__main__":
    sys.exit(session_essai.principal(os.path.abspath(__file__), dans_la_session))
