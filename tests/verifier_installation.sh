#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix, or takes the files already installed, and checks
# what a desktop will find there, and that every file giving the version gives the project's.
#   verifier_installation.sh BUILD_DIR VERSION DEBIAN_CHANGELOG
#   verifier_installation.sh --installe PREFIX VERSION DEBIAN_CHANGELOG
# VERSION is project()'s; DEBIAN_CHANGELOG is the package's changelog, compressed or not.
set -euo pipefail
if [ "$1" = --installe ]; then
    prefixe="$2"
    shift 2
else
    prefixe="$(mktemp -d)"
    trap 'rm -rf "$prefixe"' EXIT
    cmake --install "$1" --prefix "$prefixe" >/dev/null
    shift
fi
version_projet="$1"
changelog_debian="$2"

id=org.example.Tavrune
echec=0
attendre() {
    if [ ! -f "$prefixe/$1" ]; then
        echo "missing: $1"
        echec=1
    fi
}
attendre bin/tavrune
attendre "share/applications/$id.desktop"
attendre "share/metainfo/$id.metainfo.xml"
attendre "share/icons/hicolor/scalable/apps/$id.svg"
for taille in 16 22 24 32 48 64 128 256; do
    icone="share/icons/hicolor/${taille}x${taille}/apps/$id.png"
    attendre "$icone"
    # The width and height of a PNG stand in its header, as two big-endian words from byte 16.
    read -r -a octets <<<"$(od -An -tu1 -j16 -N8 "$prefixe/$icone")"
    largeur=$(( (octets[0] << 24) | (octets[1] << 16) | (octets[2] << 8) | octets[3] ))
    hauteur=$(( (octets[4] << 24) | (octets[5] << 16) | (octets[6] << 8) | octets[7] ))
    dimensions="$largeur x $hauteur"
    if [ "$dimensions" != "$taille x $taille" ]; then
        echo "$icone is not $taille x $taille: $dimensions"
        echec=1
    fi
done
[ -x "$prefixe/bin/tavrune" ] || { echo "bin/tavrune is not executable"; echec=1; }
attendre share/man/man1/tavrune.1.gz
attendre share/doc/tavrune/copyright
attendre share/doc/tavrune/changelog.gz

# Help and version on the terminal, and a plain message without a display: no window, no abort.
sans_affichage=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
aide="$("${sans_affichage[@]}" "$prefixe/bin/tavrune" --help)" || { echo "--help failed"; echec=1; }
version="$("${sans_affichage[@]}" "$prefixe/bin/tavrune" --version)" || { echo "--version failed"; echec=1; }
[ "$version" = "tavrune $version_projet" ] ||
    { echo "--version says «$version», not $version_projet"; echec=1; }
set +e
message="$("${sans_affichage[@]}" "$prefixe/bin/tavrune" 2>&1 >/dev/null)"
statut=$?
set -e
if [ "$statut" -ne 1 ] || [ "$(wc -l <<<"$message")" -ne 1 ] || ! grep -q "affichage" <<<"$message"; then
    echo "without a display: status $statut, «$message»"
    echec=1
fi
# With a display, here the offscreen one, the program stays in its event loop until it is
# stopped: still running after two seconds, however slow the machine.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen timeout 2 "$prefixe/bin/tavrune" >/dev/null 2>&1
statut=$?
set -e
[ "$statut" -eq 124 ] || { echo "under the offscreen platform the program ended with status $statut"; echec=1; }
# The manual page names every option that the help names.
page="$(zcat "$prefixe/share/man/man1/tavrune.1.gz" | sed 's/\\-/-/g')"
for option in $(grep -o -- '--[a-z]*' <<<"$aide" | sort -u); do
    grep -q -- "$option" <<<"$page" || { echo "the manual page lacks $option"; echec=1; }
done

# The version stands in CMakeLists.txt alone; the changelog's last entry, the metainfo's last
# release and the manual page's title must give it, and the first two the same day.
metainfo="$prefixe/share/metainfo/$id.metainfo.xml"
changelog="$(zcat "$prefixe/share/doc/tavrune/changelog.gz")"
entree="$(sed -n '1s/^tavrune (\([^)]*\)).*/\1/p' <<<"$changelog")"
[ "$entree" = "$version_projet" ] ||
    { echo "the changelog's last entry is «$entree», not $version_projet"; echec=1; }
publication="$(grep -o '<release [^>]*>' "$metainfo" | head -1)"
grep -qF "version=\"$version_projet\"" <<<"$publication" ||
    { echo "the metainfo's last release is «$publication», not $version_projet"; echec=1; }
grep -q "^\.TH .*\"tavrune ${version_projet//./\\.}\"" <<<"$page" ||
    { echo "the manual page's title is «$(grep '^\.TH' <<<"$page")», not tavrune $version_projet"; echec=1; }
# The package's version is the project's, with the Debian revision after its last hyphen.
entree_debian="$(zcat -f "$changelog_debian" | sed -n '1s/^tavrune (\([^)]*\)).*/\1/p')"
[ "${entree_debian%-*}" = "$version_projet" ] ||
    { echo "the Debian changelog's last entry is «$entree_debian», not $version_projet-N"; echec=1; }
signature="$(sed -n '0,/^ -- /s/^ -- .*>  //p' <<<"$changelog")"
jour_changelog="$([ -n "$signature" ] && date -u -d "$signature" +%F 2>/dev/null)" ||
    jour_changelog="«$signature»"
grep -q "date=\"$jour_changelog\"" <<<"$publication" ||
    { echo "the metainfo's last release is not dated $jour_changelog as the changelog is"; echec=1; }

bureau="$prefixe/share/applications/$id.desktop"
desktop-file-validate "$bureau" || echec=1
grep -qx "Exec=tavrune" "$bureau" || { echo "Exec is not the installed program"; echec=1; }
grep -qx "Icon=$id" "$bureau" || { echo "Icon is not the installed icon"; echec=1; }
appstreamcli validate --no-net --explain "$metainfo" || echec=1
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    { echo "metainfo launches another entry"; echec=1; }

[ "$echec" -eq 0 ] && echo "installation layout, version, desktop entry and metainfo are valid"
exit "$echec"
