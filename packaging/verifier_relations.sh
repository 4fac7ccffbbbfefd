#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what the built package must carry, in the root it was built in, which has the build's
# and the tests' packages: each library the program links, and the files it loads at run time
# (Liberation Sans, Qt's French catalogue), come from a package of Depends, and every entry of
# Depends is one of those; on i386 sse2-support is Pre-Depends, elsewhere nothing is; the desktop
# entry and the metainfo pass the suite's validators, desktop-file-validate and appstreamcli,
# which fail on errors and warnings. packaging/verifier_deb.sh runs it after sbuild's build:
#   verifier_relations.sh DEB SOURCE_DIR
# It prints Qt's translations folder, which the install check looks in, and ends with
# "relationships, desktop entry and metainfo: as the program needs" when all hold.
set -euo pipefail
deb="$1"
source_dir="$2"
arch="$(dpkg --print-architecture)"
echec=0
contenu="$(mktemp -d)"
trap 'rm -rf "$contenu"' EXIT
dpkg-deb -x "$deb" "$contenu"
echo "Qt's translations folder: $(qtpaths6 --query QT_INSTALL_TRANSLATIONS)"

# One entry of the field given a line, its alternatives separated by blanks, without versions
# or qualifiers.
entrees() {
    dpkg-deb -f "$deb" "$1" | tr ',' '\n' | sed 's/([^)]*)//g; s/:any//g; s/|/ /g' |
        awk 'NF { $1 = $1; print }'
}
# The packages that hold the files that match the pattern given.
paquets_de() {
    dpkg-query -S "$1" 2>/dev/null | sed 's/: .*//; s/, /\n/g' | sed 's/:.*//' | sort -u
}
bibliotheques="$(objdump -p "$contenu/usr/bin/tavrune" | awk '$1 == "NEEDED" { print $2 }')"
# The architecture's own libraries, in its multiarch folder: a library of the same name for
# another architecture (libc6-i386's /lib32/libc.so.6 on amd64) is none of the program's.
triplet="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
besoins="$(
    for bibliotheque in $bibliotheques; do
        paquet="$(paquets_de "*/$triplet/$bibliotheque")"
        # A library that no package holds stands as itself, which no Depends names.
        echo "${paquet:-$bibliotheque (from no package)}"
    done
    # The files it loads at run time that no library check finds, as the build's own test of
    # them names them; one that is missing stands as such, which no Depends names either.
    "$source_dir/tests/verifier_fichiers_execution.sh" --paquets qtpaths6 ||
        echo "a file loaded at run time (missing)"
)"
besoins="$(sort -u <<<"$besoins")"
depends="$(entrees Depends)"
echo "needed at run time: $(tr '\n' ' ' <<<"$besoins")"
while read -r besoin; do
    tr ' ' '\n' <<<"$depends" | grep -qx -- "$besoin" || { echo "Depends lacks $besoin"; echec=1; }
done <<<"$besoins"
while read -r entree; do
    trouve=0
    for paquet in $entree; do
        grep -qx -- "$paquet" <<<"$besoins" && trouve=1
    done
    [ "$trouve" -eq 1 ] ||
        { echo "Depends names $entree, which the program does not need"; echec=1; }
done <<<"$depends"
attendu=""
[ "$arch" = i386 ] && attendu=sse2-support
[ "$(entrees Pre-Depends)" = "$attendu" ] ||
    { echo "Pre-Depends is '$(entrees Pre-Depends)', not '$attendu', on $arch"; echec=1; }
desktop-file-validate "$contenu"/usr/share/applications/*.desktop || echec=1
appstreamcli validate --no-net --explain "$contenu"/usr/share/metainfo/*.metainfo.xml || echec=1
[ "$echec" -eq 0 ] && echo "relationships, desktop entry and metainfo: as the program needs"
exit "$echec"
