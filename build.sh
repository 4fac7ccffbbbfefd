#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs Tavrune on Debian. Each command builds with the preset of
# CMakePresets.json that bears its name, in the folder build-<command>, after installing the
# system packages it needs. Sourced by another script (bench/demarrage.sh), it only defines the
# package lists and the functions, and runs nothing.
set -euo pipefail

usage() {
    cat <<'AIDE'
Usage: ./build.sh COMMAND [ARGUMENTS]
  run       build the program alone and start it (arguments go to the program)
  test      build everything and run every test
  sanitize  build with AddressSanitizer and UBSan, and run every test
  bench     build and run the benchmarks (arguments go to them)
  fuzz [SECONDS]  run each fuzzer for SECONDS (default 30)
  deb       build the Debian package and check it with lintian
  source [SUITE]  make the source package alone, for SUITE (default this machine's)
  format    check that the C++ sources keep to .clang-format
Each command builds in build-COMMAND. Missing system packages are installed first with
apt-get: directly as root, through sudo otherwise. Under CI=true every warning is an error.
AIDE
}

# Prints the package that holds Liberation 2, the face the windows fall back on:
# fonts-liberation where it does (Debian 13 on, where fonts-liberation2 is only a transitional
# package), fonts-liberation2 where fonts-liberation is still Liberation 1.07 (Debian 12). The
# version is the installed one, or else the one apt would install; with neither known (no
# package lists yet), fonts-liberation2, which brings Liberation 2 on every release.
paquet_liberation() {
    local version
    version="$(dpkg-query -W -f='${Status} ${Version}' fonts-liberation 2>/dev/null |
        sed -n 's/^install ok installed //p')"
    [ -n "$version" ] ||
        version="$(apt-cache policy fonts-liberation 2>/dev/null | sed -n 's/^ *Candidate: *//p')"
    if [ -n "$version" ] && [ "$version" != "(none)" ] &&
        dpkg --compare-versions "$version" ge 1:2.1; then
        echo fonts-liberation
    else
        echo fonts-liberation2
    fi
}

# What building and running the program needs; the tests, benchmarks and packaging add theirs.
# The test tests/verifier_paquets.sh holds these lists and debian/control's Build-Depends against
# each other.
paquets_programme=(g++ cmake make qt6-base-dev qt6-translations-l10n "$(paquet_liberation)"
                   xdg-utils)
paquets_essais=(libgtest-dev desktop-file-utils appstream at-spi2-core dbus python3 python3-gi
                gir1.2-atspi-2.0 xvfb xdotool orca fontconfig)
# The benchmarks, which the package does not build.
paquets_banc=(libbenchmark-dev)
# The package's own build dependencies come from debian/control.
paquets_paquet=(git build-essential dpkg-dev debhelper lintian)
# The source package alone, for another suite: its release's number comes from distro-info-data.
paquets_source=(git dpkg-dev distro-info-data)
paquets_fuzz=(g++ cmake make clang libclang-rt-dev)

# Sets sudo to what runs apt-get: nothing as root, sudo otherwise; stops when neither can.
prendre_root() {
    sudo=()
    [ "$(id -u)" -eq 0 ] && return 0
    if ! command -v sudo >/dev/null; then
        echo "These packages are missing and installing them needs root: $*" >&2
        echo "Run this command as root, or install sudo, or install them yourself." >&2
        exit 1
    fi
    sudo=(sudo)
}

# Sets manquants to those of the packages given that are not installed.
chercher_manquants() {
    manquants=()
    local paquet
    for paquet in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q "install ok installed"; then
            manquants+=("$paquet")
        fi
    done
}

# Another apt-get running on the machine holds the package lock for a while: wait for it.
attente_apt=(-o DPkg::Lock::Timeout=600)

apt_installer() {
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${attente_apt[@]}" install -y -qq \
        --no-install-recommends "$@"
}

# Installs those of the packages given that are missing; nothing when none is.
installer() {
    chercher_manquants "$@"
    [ ${#manquants[@]} -eq 0 ] && return 0
    prendre_root "${manquants[@]}"
    echo "Installing missing packages: ${manquants[*]}"
    "${sudo[@]}" apt-get "${attente_apt[@]}" update -qq
    apt_installer "${manquants[@]}"
}

# Returns whether this system's package lists offer the package.
offert() {
    [ -n "$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: *//p' | grep -vx '(none)')" ]
}

# The same as installer for packages that this system's archive may lack: installs those it
# offers, and sets absents to the others, which need no root to be left out. The package lists
# are fetched only when there are none yet, so that a package the archive lacks does not make
# every run fetch them again.
installer_disponibles() {
    absents=()
    chercher_manquants "$@"
    [ ${#manquants[@]} -eq 0 ] && return 0
    if ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
        prendre_root "${manquants[@]}"
        "${sudo[@]}" apt-get "${attente_apt[@]}" update -qq
    fi
    local disponibles=() paquet
    for paquet in "${manquants[@]}"; do
        if offert "$paquet"; then
            disponibles+=("$paquet")
        else
            absents+=("$paquet")
        fi
    done
    if [ ${#disponibles[@]} -gt 0 ]; then
        installer "${disponibles[@]}"
    fi
}

jobs="$(nproc 2>/dev/null || echo 2)"

# Configures and builds the preset given, in build-PRESET.
construire() {
    local preset="$1"
    shift
    local erreurs=OFF
    [ "${CI:-}" = true ] && erreurs=ON
    cmake --preset "$preset" -DTAVRUNE_WERROR="$erreurs" "$@" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
}

# Returns whether this release's debhelper, installed or else the one apt would install, offers
# compat 14.
offre_compat_14() {
    {
        dpkg-query -W -f='${Provides}\n' debhelper 2>/dev/null
        apt-cache show --no-all-versions debhelper 2>/dev/null | sed -n 's/^Provides: //p'
    } | grep -q 'debhelper-compat (= 14)'
}

# Sets backport to "VERSION/CODENAME" of the stable release that the package is made for as a
# backport, or empty for unstable. With a suite given, from distro-info-data: Debian 12 and 13,
# whose debhelper offers no compat 14; without, this machine's release, where its debhelper
# offers none.
choisir_backport() {
    backport=""
    if [ -n "${1:-}" ]; then
        local numero
        numero="$(awk -F, -v s="$1" '$3 == s { print $1 }' /usr/share/distro-info/debian.csv)"
        case "$numero" in 12 | 13) backport="$numero/$1" ;; esac
    else
        local publication
        publication="$(. /etc/os-release && echo "${VERSION_ID:-}/${VERSION_CODENAME:-}")"
        if [ "${publication%/*}" != "" ] && ! offre_compat_14; then
            backport="$publication"
        fi
    fi
}

# Lays out the source package in the folder given from what git holds (the committed tree, with
# the changes made to tracked files since): the upstream tarball is that tree's git archive
# without debian/, which the Debian tarball holds, so that two clones of one commit give the
# same bytes. With a suite given (see choisir_backport), the package is made for that suite.
# Sets arbre_paquet to the unpacked source tree.
preparer_source() {
    local dossier="$1" suite="${2:-}" version amont arbre
    version="$(dpkg-parsechangelog -S Version)"
    amont="${version%-*}"
    arbre="$(git stash create)"
    [ -n "$arbre" ] || arbre=HEAD
    rm -rf "$dossier"
    mkdir -p "$dossier"
    git archive --format=tar --prefix="tavrune-$amont/" "$arbre" -- . ':(exclude)debian' |
        gzip -9n >"$dossier/tavrune_$amont.orig.tar.gz"
    tar -xzf "$dossier/tavrune_$amont.orig.tar.gz" -C "$dossier"
    git archive --format=tar --prefix="tavrune-$amont/" "$arbre" debian | tar -x -C "$dossier"
    arbre_paquet="$dossier/tavrune-$amont"
    # A stable release whose debhelper offers no compat 14 (Debian 12 and 13) gets the package
    # as a backport, as Debian's own backports are made: the version sorts below the unstable one
    # it comes from, and the backport's entry says so. Its debhelper is held to compat 13, and its
    # lintian still asks for the two fields that later releases take as given (Priority:
    # optional, Rules-Requires-Root: no). The entry is dated at the commit, or just after the
    # entry it follows, so that one commit always gives the same package.
    choisir_backport "$suite"
    if [ -n "$backport" ]; then
        sed -i -e 's/debhelper-compat (= 14)/debhelper-compat (= 13)/' \
            -e 's/^Section: .*/&\nPriority: optional/' \
            -e 's/^Homepage: .*/&\nRules-Requires-Root: no/' "$arbre_paquet/debian/control"
        local changelog="$arbre_paquet/debian/changelog" moment
        moment="$(git log -1 --format=%ct HEAD)"
        [ "$moment" -gt "$(dpkg-parsechangelog -l "$changelog" -S Timestamp)" ] ||
            moment=$(($(dpkg-parsechangelog -l "$changelog" -S Timestamp) + 1))
        {
            printf 'tavrune (%s~bpo%s+1) %s-backports; urgency=medium\n\n' "$version" \
                "${backport%/*}" "${backport#*/}"
            printf '  * Rebuild for %s-backports.\n\n' "${backport#*/}"
            printf ' -- %s  %s\n\n' "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" \
                "$(LC_ALL=C date -u -R -d "@$moment")"
            cat "$changelog"
        } >"$changelog.bpo"
        mv "$changelog.bpo" "$changelog"
    fi
}

# Builds the source and binary packages in build-deb with dpkg-buildpackage, for this machine's
# release. Sets changes.
construire_paquet() {
    preparer_source build-deb
    if ! (cd "$arbre_paquet" && dpkg-checkbuilddeps 2>/dev/null); then
        prendre_root "the build dependencies of debian/control"
        "${sudo[@]}" apt-get update -qq
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get build-dep -y -qq \
            --no-install-recommends "./$arbre_paquet"
    fi
    (cd "$arbre_paquet" && dpkg-buildpackage -us -uc -j"$jobs")
    changes="$(ls build-deb/tavrune_*.changes)"
}

# Sourced: the definitions above are all.
if [ "${BASH_SOURCE[0]}" != "$0" ]; then
    return 0
fi

cd "$(dirname "$0")"
action="${1:-}"
[ $# -gt 0 ] && shift
dossier="build-$action"

case "$action" in
run)
    installer "${paquets_programme[@]}"
    construire "$action"
    exec "$dossier/app/tavrune" "$@"
    ;;
test)
    installer "${paquets_programme[@]}" "${paquets_essais[@]}" "${paquets_banc[@]}"
    construire "$action"
    ctest --preset "$action" -j "$jobs"
    ;;
sanitize)
    installer "${paquets_programme[@]}" "${paquets_essais[@]}"
    construire "$action"
    # The random drive of the windows runs longer here than in the ordinary suite.
    TAVRUNE_CONDUITE_EVENEMENTS="${TAVRUNE_CONDUITE_EVENEMENTS:-10000}" \
        ctest --preset "$action" -j "$jobs"
    ;;
fuzz)
    installer "${paquets_fuzz[@]}"
    duree="${1:-30}"
    construire "$action"
    # The targets are those that fuzz/CMakeLists.txt lists, as it writes them at configuration.
    while read -r cible; do
        # The fuzzer adds what it finds to a copy, so the committed seeds stay as they are.
        travail="$dossier/corpus/$cible"
        mkdir -p "$travail"
        echo "== fuzz_$cible for ${duree} s"
        journal="$dossier/fuzz_$cible.log"
        if ! "$dossier/fuzz/fuzz_$cible" -max_total_time="$duree" -timeout=10 -print_final_stats=1 \
            -artifact_prefix="$dossier/" "$travail" "fuzz/corpus/$cible" >"$journal" 2>&1; then
            tail -n 40 "$journal"
            echo "fuzz_$cible found a fault; the input is in $dossier/"
            exit 1
        fi
        grep -E "^stat::(number_of_executed_units|peak_rss_mb)" "$journal"
    done <"$dossier/fuzz/cibles.txt"
    ;;
format)
    # The layout that .clang-format gives, as Debian 12's clang-format 14 applies it (another
    # release may break a few lines otherwise); CI checks it there.
    installer clang-format git
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
    ;;
bench)
    installer "${paquets_programme[@]}" "${paquets_essais[@]}" "${paquets_banc[@]}"
    construire "$action"
    "$dossier/bench/bench_calc" "$@"
    ;;
deb)
    installer "${paquets_paquet[@]}"
    construire_paquet
    # Debian's own checker, which must find no error and no warning; it shows the pedantic tags.
    if ! lintian --pedantic --fail-on error,warning "$changes"; then
        echo "lintian reports errors or warnings on $changes" >&2
        exit 1
    fi
    ls "$dossier"/*.deb "$dossier"/*.dsc "$changes"
    ;;
source)
    # The source package alone, for the suite given (this machine's by default), as the build
    # daemons take it: packaging/verifier_deb.sh builds it with sbuild.
    installer "${paquets_source[@]}"
    suite="${1:-}"
    preparer_source "$dossier/${suite:-$(. /etc/os-release && echo "$VERSION_CODENAME")}" "$suite"
    (cd "$arbre_paquet" && dpkg-source -b .)
    ls "$(dirname "$arbre_paquet")"/*.dsc
    ;;
-h | --help)
    usage
    ;;
*)
    usage >&2
    exit 2
    ;;
esac
