#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plants faults one at a time in a scratch copy of the tree and tells which tests catch each.

    tools/planter_fautes.py LIST [--copie DIR] [--seules NAME...] [--delai SECONDS]

LIST is a text file of faults, each a single change to one file, in blocks such as:

    # Lines that start with "#" are comments.
    faute: the second separator no longer ends the number
    fichier: calc/nombres.cpp
    avant: } else if ((c == '.' || c == ',') && !pointLu) {
    apres: } else if (c == '.' || c == ',') {

"avant" is a text found exactly once in the file, "apres" what replaces it (empty: the text is
removed); a line that starts with "|" continues either of them on a new line, so that a change can
take its context along. The tree, as it stands with its uncommitted changes but without its build
folders, is copied to DIR (a new temporary folder unless given; kept afterwards) and built once
with "./build.sh test". A DIR that already holds a build is used as it stands, which saves the
first build when several lists are run on the same tree; give a new one after changing the tree.
Then each fault in turn is made, the copy rebuilt and the whole suite run with ctest, and the file
put back. A fault that fails at least one test, or makes a test run longer than the delay, is
caught; a fault that does not build, or whose text is not found, is told apart and left out of
the count. A fault that no test can tell from the original (an equivalent change) is missed like
any other: whoever reads the table judges it.

It is a tool for whoever writes tests, not a gate: it counts faults, never tests, and is not run
by CI.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

RACINE = Path(__file__).resolve().parent.parent


class Faute:
    def __init__(self, nom, ligne):
        self.nom = nom
        self.ligne = ligne
        self.fichier = None
        self.avant = None
        self.apres = None


def lire_liste(chemin):
    """Returns the faults of the list, in order; stops with a message on a malformed block."""
    fautes = []
    derniere_cle = None
    for numero, brute in enumerate(Path(chemin).read_text(encoding="utf-8").splitlines(), 1):
        if brute.startswith("|"):
            if derniere_cle not in ("avant", "apres"):
                sys.exit(f"{chemin}:{numero}: a line with | continues only avant: or apres:")
            setattr(fautes[-1], derniere_cle, getattr(fautes[-1], derniere_cle) + "\n" + brute[1:])
            continue
        if not brute.strip() or brute.lstrip().startswith("#"):
            continue
        cle, deux_points, valeur = brute.partition(":")
        cle = cle.strip()
        if not deux_points or cle not in ("faute", "fichier", "avant", "apres"):
            sys.exit(f"{chemin}:{numero}: expected faute:, fichier:, avant: or apres:")
        # One blank after the colon belongs to the syntax; the rest of the line is the text.
        valeur = valeur[1:] if valeur.startswith(" ") else valeur
        derniere_cle = cle
        if cle == "faute":
            fautes.append(Faute(valeur.strip(), numero))
        elif not fautes:
            sys.exit(f"{chemin}:{numero}: {cle}: before the first faute:")
        else:
            setattr(fautes[-1], cle, valeur)
    for faute in fautes:
        if faute.fichier is None or faute.avant is None or faute.apres is None:
            sys.exit(f"{chemin}:{faute.ligne}: «{faute.nom}» needs fichier:, avant: and apres:")
    return fautes


def copier_arbre(destination):
    """Copies the files that git knows or would add, so that no build folder comes along."""
    fichiers = subprocess.run(
        ["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        cwd=RACINE, check=True, capture_output=True).stdout.split(b"\0")
    for brut in fichiers:
        if not brut:
            continue
        relatif = brut.decode()
        source = RACINE / relatif
        if not source.is_file():
            continue
        cible = destination / relatif
        cible.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(source, cible)


def dossier_essais(copie):
    """Returns the build folder of the copy that holds the suite, whatever its preset names it."""
    candidats = [p.parent for p in copie.glob("*/CTestTestfile.cmake")
                 if (p.parent / "CMakeCache.txt").is_file()
                 and "TAVRUNE_SANITIZE:BOOL=ON" not in (p.parent / "CMakeCache.txt").read_text()]
    if not candidats:
        sys.exit(f"no build folder with tests in {copie}")
    return max(candidats, key=lambda p: (p / "CTestTestfile.cmake").stat().st_mtime)


def essayer(faute, copie, construction, delai, travaux):
    """Makes the fault, rebuilds and runs the suite; returns (state, failed tests)."""
    chemin = copie / faute.fichier
    if not chemin.is_file():
        return "not found", [f"no file {faute.fichier}"]
    original = chemin.read_text(encoding="utf-8")
    occurrences = original.count(faute.avant)
    if occurrences != 1:
        return "not found", [f"«avant» found {occurrences} times in {faute.fichier}"]
    chemin.write_text(original.replace(faute.avant, faute.apres), encoding="utf-8")
    try:
        build = subprocess.run(["cmake", "--build", str(construction), "-j", str(travaux)],
                               capture_output=True, text=True)
        if build.returncode != 0:
            erreurs = [l for l in build.stdout.splitlines() if "error" in l]
            return "no build", erreurs[:1]
        essais = subprocess.run(
            ["ctest", "--test-dir", str(construction), "-j", str(travaux), "--timeout",
             str(delai)],
            capture_output=True, text=True)
        if essais.returncode == 0:
            return "missed", []
        echecs = re.findall(r"^\s*\d+ - (\S+) \(([^)]*)\)", essais.stdout, re.MULTILINE)
        return "caught", [f"{nom} ({cause})" if cause != "Failed" else nom
                            for nom, cause in echecs] or ["ctest failed"]
    finally:
        chemin.write_text(original, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("liste", help="the list of faults")
    parser.add_argument("--copie", type=Path,
                        help="scratch folder, made and built first if it holds no build yet")
    parser.add_argument("--seules", nargs="+", metavar="NAME",
                        help="plant only the faults whose name contains one of these texts")
    parser.add_argument("--delai", type=int, default=120,
                        help="seconds after which a test counts as hung (default 120)")
    parser.add_argument("--montrer", type=int, default=3,
                        help="failed tests named for each fault (default 3)")
    args = parser.parse_args()

    fautes = lire_liste(args.liste)
    if args.seules:
        fautes = [f for f in fautes if any(s in f.nom for s in args.seules)]
    copie = args.copie or Path(tempfile.mkdtemp(prefix="tavrune-fautes-"))
    copie = copie.resolve()
    if copie == RACINE or RACINE in copie.parents:
        sys.exit("the scratch copy must lie outside the tree")
    travaux = os.cpu_count() or 2
    if not any(copie.glob("*/CTestTestfile.cmake")):
        copie.mkdir(parents=True, exist_ok=True)
        copier_arbre(copie)
        print(f"Building the scratch copy in {copie}", flush=True)
        premier = subprocess.run(["./build.sh", "test"], cwd=copie, capture_output=True, text=True)
        if premier.returncode != 0:
            print(premier.stdout[-3000:], premier.stderr[-3000:])
            sys.exit("the suite does not pass in the scratch copy before any fault is planted")
    construction = dossier_essais(copie)

    attrapees = 0
    comptees = 0
    largeur = max((len(f.nom) for f in fautes), default=0)
    for faute in fautes:
        etat, details = essayer(faute, copie, construction, args.delai, travaux)
        if etat in ("caught", "missed"):
            comptees += 1
            attrapees += etat == "caught"
        montres = details[:args.montrer]
        if len(details) > args.montrer:
            montres.append(f"+{len(details) - args.montrer}")
        print(f"{faute.nom:<{largeur}}  {etat:<16} {', '.join(montres)}", flush=True)
    if comptees:
        print(f"\n{attrapees} of {comptees} faults caught ({100 * attrapees / comptees:.0f} %); "
              f"{len(fautes) - comptees} not counted (not built or not found). Copy: {copie}")


if __name__ == "__main__":
    main()
