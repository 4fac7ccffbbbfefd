#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes doc/fenetre.png, the README's picture of the main window after a calculation: starts
# the program on a virtual display of its own in a French locale, types the loan of the picture
# (100000 at 3.5 % over 20 years, 0.36 % of insurance) and calculates by keyboard and mouse as a
# user does, then takes the window's client area. Installs what it needs and builds build-run
# first, as ./build.sh does.
#   tools/photographier_fenetre.sh [OUTPUT]   (default doc/fenetre.png)
set -euo pipefail
cd "$(dirname "$0")/.."
sortie="${1:-doc/fenetre.png}"
source ./build.sh
installer "${paquets_programme[@]}" xvfb xdotool imagemagick
construire run >/dev/null

# The display's number comes from the server itself, so another X server on the machine is never
# taken for this one.
dossier="$(mktemp -d)"
trap 'kill "$serveur" 2>/dev/null || true; rm -rf "$dossier"' EXIT
exec 3>"$dossier/affichage"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
serveur=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$dossier/affichage" ] && break
    sleep 0.1
done
export DISPLAY=":$(cat "$dossier/affichage")"
LC_ALL=fr_FR.UTF-8 LANG=fr_FR.UTF-8 QT_QPA_PLATFORM=xcb build-run/app/tavrune >/dev/null 2>&1 &
fenetre="$(xdotool search --sync --onlyvisible --name '^Tavrune')"
sleep 0.5

# With no window manager on the display, the keyboard goes where the pointer clicked: each
# field, the rate button and « Calculer ! » are clicked at the middle of their box in the design
# (pixels from the client area's top left), as a user would.
saisir() {
    xdotool mousemove --window "$fenetre" "$1" "$2" click 1
    xdotool type --delay 20 "$3"
}
saisir 225 63 100000
saisir 192 96 3.5
saisir 188 126 20
xdotool mousemove --window "$fenetre" 143 200 click 1
saisir 212 201 0.36
xdotool mousemove --window "$fenetre" 420 60 click 1
xdotool mousemove 1000 700
sleep 0.5
import -window "$fenetre" "$sortie"
echo "$sortie"
