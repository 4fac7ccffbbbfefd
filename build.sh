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
  format    check that the C++ sources keep to .clang-format
Each command builds in build-COMMAND. Missing system packages are installed first with
apt-get: directly as root, through sudo otherwise. Under CI=true every warning is an error.
AIDE
}

# What building and running the program needs; the tests, benchmarks and packaging add theirs.
paquets_programme=(g++ cmake make pkg-config qt6-base-dev qt6-translations-l10n
                   fonts-liberation2 fonts-dejavu-core xdg-utils)
paquets_essais=(libgtest-dev libbenchmark-dev desktop-file-utils appstream
                at-spi2-core dbus python3-gi gir1.2-atspi-2.0 xvfb xdotool
                orca)
paquets_paquet=(file dpkg-dev lintian)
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
    installer "${paquets_programme[@]}" "${paquets_essais[@]}"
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
    installer "${paquets_programme[@]}" "${paquets_essais[@]}"
    construire "$action"
    "$dossier/bench/bench_calc" "$@"
    ;;
deb)
    installer "${paquets_programme[@]}" "${paquets_paquet[@]}"
    construire "$action"
    rm -f "$dossier"/tavrune_*.deb
    (cd "$dossier" && cpack >/dev/null)
    paquet="$(ls "$dossier"/tavrune_*.deb)"
    # dpkg-shlibdeps names the libraries the program links; a package without them would
    # install and then fail to start.
    dependances="$(dpkg-deb -f "$paquet" Depends)"
    if ! grep -q "libqt6widgets6" <<<"$dependances"; then
        rm -f "$paquet"
        echo "The package's library dependencies could not be worked out (Depends: $dependances);" >&2
        echo "dpkg-shlibdeps, from dpkg-dev, must be installed. No package was built." >&2
        exit 1
    fi
    echo "Depends: $dependances"
    # Debian's own checker, which must find nothing to say.
    if ! lintian --fail-on error,warning "$paquet"; then
        echo "lintian reports errors or warnings on $paquet" >&2
        exit 1
    fi
    echo "$paquet"
    ;;
-h | --help)
    usage
    ;;
*)
    usage >&2
    exit 2
    ;;
esac
