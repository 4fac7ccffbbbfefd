#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks what a desktop will find there.
#   verifier_installation.sh BUILD_DIR
set -euo pipefail
build="$1"
prefixe="$(mktemp -d)"
trap 'rm -rf "$prefixe"' EXIT
cmake --install "$build" --prefix "$prefixe" >/dev/null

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
[ "$version" = "tavrune $(sed -n 's/^tavrune (\(.*\)).*/\1/p' "$(dirname "$0")/../packaging/changelog" | head -1)" ] ||
    { echo "--version says «$version», not the changelog's version"; echec=1; }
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

bureau="$prefixe/share/applications/$id.desktop"
desktop-file-validate "$bureau" || echec=1
grep -qx "Exec=tavrune" "$bureau" || { echo "Exec is not the installed program"; echec=1; }
grep -qx "Icon=$id" "$bureau" || { echo "Icon is not the installed icon"; echec=1; }
appstreamcli validate --no-net --explain "$prefixe/share/metainfo/$id.metainfo.xml" || echec=1
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$prefixe/share/metainfo/$id.metainfo.xml" || { echo "metainfo launches another entry"; echec=1; }

[ "$echec" -eq 0 ] && echo "installation layout, desktop entry and metainfo are valid"
exit "$echec"
