#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, installs it with apt-get so that its dependencies are resolved,
# starts the installed program under Xvfb, checks that its window maps, and removes it again.
#   packaging/verifier_deb.sh              on this machine (needs root or sudo)
#   packaging/verifier_deb.sh --neuve DIR  in a fresh Debian 12 made by debootstrap in DIR
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTAVRUNE_FENETRES=ON >/dev/null
cmake --build build-deb -j "$(nproc)" >/dev/null
(cd build-deb && cpack >/dev/null)
paquet="$(ls build-deb/tavrune_*_amd64.deb | head -1)"
echo "built $paquet"

# Inside the system under test: install, start, look for the window, remove.
essai='
set -eu
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends xvfb xauth x11-utils "$1" >/dev/null
dpkg -s tavrune | sed -n "s/^Depends: /depends: /p"
xvfb-run -a -s "-screen 0 1024x768x24" sh -c "
    tavrune & sleep 3
    xwininfo -root -tree | grep -q \"\\\"Tavrune\\\"\" && echo \"window Tavrune is mapped\" || { echo \"no window\"; exit 1; }
    kill \$!"
apt-get remove -y -qq tavrune >/dev/null
! command -v tavrune >/dev/null && echo "removed"
'

if [ "${1:-}" = "--neuve" ]; then
    racine="${2:?usage: $0 --neuve DIR}"
    if [ ! -x "$racine/usr/bin/apt-get" ]; then
        "${sudo[@]}" apt-get install -y -qq debootstrap >/dev/null
        "${sudo[@]}" debootstrap --variant=minbase bookworm "$racine" >/dev/null
    fi
    "${sudo[@]}" cp "$paquet" "$racine/tmp/"
    "${sudo[@]}" chroot "$racine" sh -c "$essai" sh "/tmp/$(basename "$paquet")"
else
    "${sudo[@]}" sh -c "$essai" sh "$(realpath "$paquet")"
fi
