#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Proves the Debian package from nothing, on one Debian suite, in roots of its own that it
# removes at the end unless asked to keep them.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)

usage() {
    cat <<'AIDE'
Usage: packaging/verifier_deb.sh [--suite SUITE] [--racines DIR] [--garder]
Proves the Debian package from nothing, on one Debian suite:
  1. builds it with ./build.sh deb inside a fresh root of the suite (debootstrap, minbase),
     which installs there all that building and checking the package needs;
  2. installs it with apt-get into a second fresh root of the same suite, so that apt resolves
     its dependencies from the archive alone;
  3. starts the installed program there under Xvfb and waits for its window to be mapped;
  4. purges it and checks that none of its files is left.
  --suite SUITE  the suite; this machine's by default (VERSION_CODENAME in /etc/os-release)
  --racines DIR  where the roots are made; /var/tmp/tavrune-racines by default
  --garder       keep the roots, and say where; a later run reuses the pristine one
Needs root (or sudo), debootstrap and the Debian archive; takes some minutes.
AIDE
}

suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
racines=/var/tmp/tavrune-racines
garder=0
while [ $# -gt 0 ]; do
    case "$1" in
    --suite) suite="$2"; shift 2 ;;
    --racines) racines="$2"; shift 2 ;;
    --garder) garder=1; shift ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
    esac
done
[ -n "$suite" ] || { echo "no suite: give one with --suite" >&2; exit 2; }

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "this needs root, or sudo" >&2; exit 1; }
    sudo=(sudo)
fi
command -v debootstrap >/dev/null || "${sudo[@]}" apt-get install -y -qq debootstrap >/dev/null

debut=$SECONDS
etape() { echo "== $1 ($((SECONDS - debut)) s)"; }

montees=()
faites=()
# At the end, whatever happened: the mounts go, and the roots too unless they are to be kept.
finir() {
    local point racine
    for point in "${montees[@]}"; do
        "${sudo[@]}" umount -l "$point" 2>/dev/null || true
    done
    if [ "$garder" -eq 1 ]; then
        echo "roots kept in $racines: ${faites[*]##*/}"
        return
    fi
    for racine in "${faites[@]}"; do
        "${sudo[@]}" rm -rf --one-file-system "$racine"
    done
    "${sudo[@]}" rmdir "$racines" 2>/dev/null || true
    echo "roots removed from $racines (--garder keeps them)"
}
trap finir EXIT
trap 'exit 1' INT TERM HUP

# One pristine root per suite, made once; each use works on a fresh copy of it.
vierge="$racines/$suite-vierge"
faites+=("$vierge")
if [ -x "$vierge/usr/bin/apt-get" ]; then
    echo "reusing the pristine root kept in $vierge"
else
    etape "debootstrap $suite"
    "${sudo[@]}" mkdir -p "$racines"
    "${sudo[@]}" debootstrap --variant=minbase "$suite" "$vierge" >/dev/null
fi
# Sets racine to a fresh copy of the pristine root, with /proc and /dev/pts mounted.
copie_fraiche() {
    racine="$racines/$suite-$1"
    # A run that was killed may have left its mounts; rm must never reach into them.
    "${sudo[@]}" umount -l "$racine/dev/pts" "$racine/proc" 2>/dev/null || true
    "${sudo[@]}" rm -rf --one-file-system "$racine"
    faites+=("$racine")
    "${sudo[@]}" cp -a "$vierge" "$racine"
    "${sudo[@]}" cp /etc/resolv.conf "$racine/etc/resolv.conf"
    "${sudo[@]}" mount -t proc proc "$racine/proc"
    "${sudo[@]}" mount -t devpts devpts "$racine/dev/pts"
    montees+=("$racine/dev/pts" "$racine/proc")
}

etape "build the package in a fresh $suite"
copie_fraiche construction
construction="$racine"
# The committed sources, as a clone would have them.
"${sudo[@]}" mkdir -p "$construction/src"
git archive HEAD | "${sudo[@]}" tar -x -C "$construction/src"
"${sudo[@]}" chroot "$construction" sh -c 'cd /src && ./build.sh deb' | grep -E '^(Depends|/src|W:|E:)' || {
    echo "./build.sh deb failed in the fresh $suite" >&2
    exit 1
}
paquet="$(ls "$construction"/src/build-deb/tavrune_*.deb)"

etape "install it into another fresh $suite"
copie_fraiche installation
installation="$racine"
"${sudo[@]}" cp "$paquet" "$installation/tmp/"
"${sudo[@]}" chroot "$installation" sh -eu -c '
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends xvfb xauth x11-utils "/tmp/$1" >/dev/null
echo "installed: $(dpkg-query -W -f="\${Version}" tavrune); Depends: $(dpkg-query -W -f="\${Depends}" tavrune)"
tavrune --version
dpkg -L tavrune > /tmp/fichiers
xvfb-run -a -s "-screen 0 1024x768x24" sh -c "
    tavrune & programme=\$!
    for essai in \$(seq 50); do
        xwininfo -root -tree | grep -q \"\\\"Tavrune\\\"\" && break
        sleep 0.2
    done
    xwininfo -root -tree | grep -q \"\\\"Tavrune\\\"\" || { echo \"no window mapped\"; exit 1; }
    echo \"window Tavrune is mapped\"
    kill \$programme"
apt-get purge -y -qq tavrune >/dev/null
reste=0
while read -r fichier; do
    if [ -f "$fichier" ] || [ -L "$fichier" ]; then echo "left behind: $fichier"; reste=1; fi
done < /tmp/fichiers
[ "$reste" -eq 0 ] && echo "purged: none of its files is left"
exit "$reste"
' sh "$(basename "$paquet")"
etape "done: $suite"
