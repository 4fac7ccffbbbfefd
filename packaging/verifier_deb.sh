#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Proves the Debian package from nothing, on one Debian suite and architecture, in roots of its
# own that it removes at the end unless asked to keep them.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)

usage() {
    cat <<'AIDE'
Usage: packaging/verifier_deb.sh [--suite SUITE] [--arch ARCH] [--racines DIR] [--garder]
Proves the Debian package from nothing, on one Debian suite, from this clone's last commit:
  1. builds the source and binary packages with ./build.sh deb (dpkg-buildpackage, then lintian)
     in a fresh root of the suite (debootstrap, minbase, with the suite's updates), from a clone
     of the repository; checks that the build passed the whole test suite (as many tests as the
     suite counts), that the package's relationships are what the program needs at run time,
     and that its desktop entry and metainfo pass the suite's validators;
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
  --arch ARCH    the architecture of the roots: this machine's by default, or i386 on amd64,
                 which runs natively (the core alone on others: packaging/verifier_coeur.sh)
  --racines DIR  where the roots are made; /var/tmp/tavrune-racines by default
  --garder       keep the roots, and say where; a later run reuses the pristine one
Needs root (or sudo), debootstrap and the Debian archive; takes some minutes.
AIDE
}

suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
origine_suite="this machine's"
arch="$(dpkg --print-architecture)"
racines=/var/tmp/tavrune-racines
garder=0
while [ $# -gt 0 ]; do
    case "$1" in
    --suite) suite="$2"; origine_suite="given"; shift 2 ;;
    --arch) arch="$2"; shift 2 ;;
    --racines) racines="$2"; shift 2 ;;
    --garder) garder=1; shift ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
    esac
done
[ -n "$suite" ] || { echo "no suite: give one with --suite" >&2; exit 2; }
# On unstable, VERSION_CODENAME is the next release's name, that of testing: say which it took.
echo "suite: $suite ($origine_suite), architecture: $arch"
# i386 runs on an amd64 kernel as Debian's own i386 builders run it, under the 32-bit
# personality, so that uname tells i686 inside too.
personnalite=()
case "$(dpkg --print-architecture)/$arch" in
amd64/i386) personnalite=(setarch i686) ;;
"$arch/$arch") ;;
*)
    echo "the package cannot be built for $arch on this machine; packaging/verifier_coeur.sh" \
        "builds and tests the core there through qemu-user" >&2
    exit 2
    ;;
esac

source packaging/racines.sh
# This machine's tools: debootstrap makes the roots, diffoscope shows how two builds differ.
outils_machine debootstrap:debootstrap diffoscope:diffoscope-minimal

debut=$SECONDS
etape() { echo "== $1 ($((SECONDS - debut)) s)"; }

# At the end, whatever happened: the mounts go, and the roots too unless they are to be kept.
trap liberer_racines EXIT
trap 'exit 1' INT TERM HUP

# One pristine root per suite and architecture, made once, with the suite's updates and security
# fixes, as an up-to-date machine of that suite has them; each use works on a fresh copy of it.
nom_racine="$suite-$arch"
vierge="$racines/$nom_racine-vierge"
faites+=("$vierge")
if [ -x "$vierge/usr/bin/apt-get" ]; then
    echo "reusing the pristine root kept in $vierge"
else
    etape "debootstrap $suite for $arch"
    "${sudo[@]}" mkdir -p "$racines"
    "${sudo[@]}" rm -rf --one-file-system "$vierge"
    miroir=http://deb.debian.org/debian
    "${sudo[@]}" "${personnalite[@]}" debootstrap --variant=minbase --arch="$arch" "$suite" \
        "$vierge" "$miroir" >/dev/null
    # Unstable has no updates or security suites of its own.
    sources="deb $miroir $suite main"
    if [ "$suite" != sid ] && [ "$suite" != unstable ]; then
        sources+=$'\n'"deb $miroir $suite-updates main"
        sources+=$'\n'"deb http://deb.debian.org/debian-security $suite-security main"
    fi
    printf '%s\n' "$sources" | "${sudo[@]}" tee "$vierge/etc/apt/sources.list" >/dev/null
    "${sudo[@]}" cp /etc/resolv.conf "$vierge/etc/resolv.conf"
    listes_racine "$vierge"
    # No terminal is mounted in the pristine root: dpkg runs without one.
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" chroot "$vierge" apt-get -o Dpkg::Use-Pty=0 \
        upgrade -y -qq >/dev/null
    "${sudo[@]}" chroot "$vierge" apt-get clean
fi
# Sets racine to a fresh copy of the pristine root, with /proc, /dev/pts and /dev/shm mounted.
copie_fraiche() {
    racine="$racines/$nom_racine-$1"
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
dans() {
    "${sudo[@]}" "${personnalite[@]}" chroot "$racine" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root "$@"
}

# Both builds are of the commit that was last when the run began, whatever is committed meanwhile.
commit="$(git -C "$source" rev-parse HEAD)"
echo "commit $commit"
echecs=()
journaux="$racines/$nom_racine-journaux"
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
    "${sudo[@]}" git -c advice.detachedHead=false clone -q --no-local "$source" "$racine$chemin"
    "${sudo[@]}" git -C "$racine$chemin" checkout -q --detach "$commit"
    if ! dans "$@" sh -c "cd '$chemin' && ./build.sh deb" >"$journaux/$nom.log" 2>&1; then
        tail -n 40 "$journaux/$nom.log"
        echo "./build.sh deb failed in the fresh $suite root $nom" >&2
        exit 1
    fi
    grep -E "tests passed|^dpkg-deb: building" "$journaux/$nom.log"
    # A build that skipped its tests, or some of them, still ends well: the count of tests that
    # passed must be the count that the suite itself lists in the build tree.
    local passes total
    bilan_ctest "$journaux/$nom.log"
    total="$(dans sh -c "ctest -N --test-dir $chemin/build-deb/tavrune-*/obj-*" |
        sed -n 's/^Total Tests: //p')"
    if [ "$essais_lances" -eq 0 ]; then
        echecs+=("the build in $nom ran no test")
    else
        passes=$((essais_lances - essais_echoues))
        echo "test suite in $nom: $passes of the ${total:-?} tests it lists passed"
        [ -n "$total" ] && [ "$total" -gt 0 ] && [ "$passes" -eq "$total" ] ||
            echecs+=("the build in $nom passed $passes tests, of the ${total:-?} the suite lists")
    fi
}

# What the package must carry, checked in the build root, which has the build's and the tests'
# packages: each library the program links, and the files it loads at run time (Liberation Sans,
# Qt's French catalogue), come from a package of Depends, and every entry of Depends is one of
# those; xdg-open, which hands the author's address to the mail program, is Recommends; on i386
# sse2-support is Pre-Depends; the desktop entry and the metainfo pass the suite's validators,
# desktop-file-validate and appstreamcli, which fail on errors and warnings.
verifier_paquet() {
    dans bash -eu -c "$verification_paquet" sh "$1" "$2" ||
        echecs+=("the package's relationships, desktop entry or metainfo are wrong")
}
verification_paquet="$(cat <<'FIN'
deb="$1"
source_dir="$2"
arch="$(dpkg --print-architecture)"
echec=0
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xdg-utils \
    binutils >/dev/null
rm -rf /tmp/contenu
dpkg-deb -x "$deb" /tmp/contenu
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
bibliotheques="$(objdump -p /tmp/contenu/usr/bin/tavrune | awk '$1 == "NEEDED" { print $2 }')"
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
attendu="$(paquets_de /usr/bin/xdg-open)"
[ "$(entrees Recommends)" = "$attendu" ] || {
    echo "Recommends is '$(entrees Recommends)', not $attendu, the package of xdg-open"
    echec=1
}
attendu=""
[ "$arch" = i386 ] && attendu=sse2-support
[ "$(entrees Pre-Depends)" = "$attendu" ] ||
    { echo "Pre-Depends is '$(entrees Pre-Depends)', not '$attendu', on $arch"; echec=1; }
desktop-file-validate /tmp/contenu/usr/share/applications/*.desktop || echec=1
appstreamcli validate --no-net --explain /tmp/contenu/usr/share/metainfo/*.metainfo.xml || echec=1
[ "$echec" -eq 0 ] && echo "relationships, desktop entry and metainfo: as the program needs"
exit "$echec"
FIN
)"

etape "build the packages in a fresh $suite"
construire construction /build/tavrune
premier="$racine"
sortie_premier="$racine/build/tavrune/build-deb"
paquet="$(ls "$sortie_premier"/tavrune_*.deb)"
changes="$(ls "$sortie_premier"/tavrune_*.changes)"
dsc="$(ls "$sortie_premier"/tavrune_*.dsc)"
echo "built: $(dpkg-deb -f "$paquet" Package Version Architecture Pre-Depends Depends Recommends |
    tr '\n' ' ')"
etape "what the package carries"
verifier_paquet "${paquet#"$racine"}" /build/tavrune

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
    echo "FAILED on $suite for $arch:"
    printf '  %s\n' "${echecs[@]}"
    exit 1
fi
etape "done: $suite for $arch, every check passed"
