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
Proves the Debian package from nothing, on one Debian suite, from this clone's last commit:
  1. builds the source and binary packages with ./build.sh deb (dpkg-buildpackage, then lintian)
     in a fresh root of the suite (debootstrap, minbase), from a clone of the repository;
  2. builds them again in a second fresh root, from a second clone at another path, later, in
     another time zone and umask, and compares the .deb files byte for byte (diffoscope shows
     what differs);
  3. runs lintian -I --pedantic on the .dsc, the .changes and the .deb: no error, no warning,
     no pedantic tag;
  4. runs autopkgtest on the package in a third fresh root;
  5. installs the package with apt-get into a fourth fresh root, so that apt resolves its
     dependencies from the archive alone, starts it there on a virtual display in a French
     locale and waits for its window, then purges it and checks that none of its files is left.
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
# This machine's tools: debootstrap makes the roots, diffoscope shows how two builds differ.
outils=()
command -v debootstrap >/dev/null || outils+=(debootstrap)
command -v diffoscope >/dev/null || outils+=(diffoscope-minimal)
if [ ${#outils[@]} -gt 0 ]; then
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${outils[@]}" >/dev/null
fi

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
# Sets racine to a fresh copy of the pristine root, with /proc, /dev/pts and /dev/shm mounted.
copie_fraiche() {
    racine="$racines/$suite-$1"
    # A run that was killed may have left its mounts; rm must never reach into them.
    "${sudo[@]}" umount -l "$racine/dev/shm" "$racine/dev/pts" "$racine/proc" 2>/dev/null || true
    "${sudo[@]}" rm -rf --one-file-system "$racine"
    faites+=("$racine")
    "${sudo[@]}" cp -a "$vierge" "$racine"
    "${sudo[@]}" cp /etc/resolv.conf "$racine/etc/resolv.conf"
    "${sudo[@]}" mount -t proc proc "$racine/proc"
    "${sudo[@]}" mount -t devpts -o newinstance,ptmxmode=0666 devpts "$racine/dev/pts"
    "${sudo[@]}" mkdir -p "$racine/dev/shm"
    "${sudo[@]}" mount -t tmpfs -o mode=1777 tmpfs "$racine/dev/shm"
    montees+=("$racine/dev/shm" "$racine/dev/pts" "$racine/proc")
}
dans() { "${sudo[@]}" chroot "$racine" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }

# Both builds are of the commit that was last when the run began, whatever is committed meanwhile.
commit="$(git -C "$source" rev-parse HEAD)"
echo "commit $commit"
echecs=()
journaux="$racines/$suite-journaux"
"${sudo[@]}" rm -rf "$journaux"
"${sudo[@]}" mkdir -p "$journaux"
faites+=("$journaux")

# Builds the package in a fresh root from a clone at the path given, with the environment given;
# the build's output goes to a log, of which the end is shown on a failure.
construire() {
    local nom="$1" chemin="$2"
    shift 2
    copie_fraiche "$nom"
    "${sudo[@]}" mkdir -p "$(dirname "$racine$chemin")"
    # A clone with objects of its own: the root cannot reach those this clone borrows elsewhere.
    "${sudo[@]}" git clone -q --no-local "$source" "$racine$chemin"
    "${sudo[@]}" git -C "$racine$chemin" checkout -q --detach "$commit"
    if ! dans "$@" sh -c "cd '$chemin' && ./build.sh deb" >"$journaux/$nom.log" 2>&1; then
        tail -n 40 "$journaux/$nom.log"
        echo "./build.sh deb failed in the fresh $suite root $nom" >&2
        exit 1
    fi
    grep -E "tests passed|^dpkg-deb: building" "$journaux/$nom.log"
}

etape "build the packages in a fresh $suite"
construire construction /build/tavrune
premier="$racine"
sortie_premier="$racine/build/tavrune/build-deb"
paquet="$(ls "$sortie_premier"/tavrune_*.deb)"
changes="$(ls "$sortie_premier"/tavrune_*.changes)"
dsc="$(ls "$sortie_premier"/tavrune_*.dsc)"
echo "built: $(dpkg-deb -f "$paquet" Package Version Depends Recommends | tr '\n' ' ')"

etape "build them again in another fresh $suite, from another clone, at another path"
construire reconstruction /var/tmp/ailleurs/une/autre/copie TZ=JST-9 sh -c 'umask 002 && exec "$@"' sh
sortie_second="$racine/var/tmp/ailleurs/une/autre/copie/build-deb"
for fichier in "$sortie_premier"/*.deb; do
    autre="$sortie_second/$(basename "$fichier")"
    if cmp -s "$fichier" "$autre"; then
        echo "identical: $(basename "$fichier") ($(stat -c %s "$fichier") bytes, sha256 $(sha256sum <"$fichier" | cut -c1-16)…)"
    else
        echo "DIFFERENT: $(basename "$fichier")"
        diffoscope --text - "$fichier" "$autre" | head -n 80 || true
        echecs+=("the two builds of $(basename "$fichier") differ")
    fi
done

etape "lintian on the .dsc, the .changes and the .deb"
racine="$premier"
for fichier in "$dsc" "$changes" "$paquet"; do
    echo "-- lintian -I --pedantic $(basename "$fichier")"
    set +e
    dit="$(dans lintian -I --pedantic --fail-on error,warning,pedantic "${fichier#"$racine"}" 2>&1)"
    statut=$?
    set -e
    grep -v "running with root privileges" <<<"$dit" || true
    [ "$statut" -eq 0 ] ||
        echecs+=("lintian reports errors, warnings or pedantic tags on $(basename "$fichier")")
done

etape "autopkgtest in a fresh $suite"
copie_fraiche essais
"${sudo[@]}" mkdir -p "$racine/paquet"
"${sudo[@]}" cp "$paquet" "$dsc" "$sortie_premier"/tavrune_*.orig.tar.* "$sortie_premier"/tavrune_*.debian.tar.* \
    "$racine/paquet/"
dans sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    --no-install-recommends autopkgtest dpkg-dev >/dev/null'
set +e
dans autopkgtest --summary-file=/paquet/resume "/paquet/$(basename "$paquet")" "/paquet/$(basename "$dsc")" \
    -- null >"$journaux/autopkgtest.log" 2>&1
statut=$?
set -e
echo "autopkgtest ended with status $statut; summary:"
cat "$racine/paquet/resume"
if [ "$statut" -ne 0 ]; then
    tail -n 40 "$journaux/autopkgtest.log"
    echecs+=("autopkgtest failed (status $statut)")
fi

etape "install it into another fresh $suite, start it, purge it"
copie_fraiche installation
"${sudo[@]}" cp "$paquet" "$premier/build/tavrune/debian/tests/fenetre" "$racine/tmp/"
dans sh -eu -c '
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends xvfb x11-utils locales-all "/tmp/$1" >/dev/null
echo "installed: $(dpkg-query -W -f="\${Version}" tavrune); Depends: $(dpkg-query -W -f="\${Depends}" tavrune)"
tavrune --version
dpkg -L tavrune > /tmp/fichiers
/tmp/fenetre 2>/dev/null
apt-get purge -y -qq tavrune >/dev/null
reste=0
while read -r fichier; do
    if [ -f "$fichier" ] || [ -L "$fichier" ]; then echo "left behind: $fichier"; reste=1; fi
done < /tmp/fichiers
[ "$reste" -eq 0 ] && echo "purged: none of its files is left"
exit "$reste"
' sh "$(basename "$paquet")" || echecs+=("installing, starting or purging failed")

if [ ${#echecs[@]} -gt 0 ]; then
    printf 'FAILED on %s: %s\n' "$suite" "${echecs[@]}"
    exit 1
fi
etape "done: $suite, every check passed"
