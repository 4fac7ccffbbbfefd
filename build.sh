#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sets up, builds and runs Tavrune on Debian.
#   ./build.sh run       build the program alone and start it
#   ./build.sh test      build everything and run every test
#   ./build.sh sanitize  build with AddressSanitizer and UBSan, and run every test
#   ./build.sh bench     build and run the benchmarks (extra arguments go to them)
#   ./build.sh fuzz [SECONDS]  run each fuzzer for SECONDS (default 30)
#   ./build.sh deb       build the Debian package and check it with lintian
# Missing system packages are installed first, with apt-get (through sudo when not root).
# Each command builds with a preset of CMakePresets.json (run: programme, test: default,
# deb: paquet, the others their own name); under CI every warning is an error.
set -euo pipefail

cd "$(dirname "$0")"
action="${1:-}"
[ $# -gt 0 ] && shift

# What building and running the program needs; the tests, benchmarks and packaging add theirs.
paquets_programme=(g++ cmake make pkg-config qt6-base-dev qt6-translations-l10n
                   fonts-liberation2 fonts-dejavu-core xdg-utils)
paquets_essais=(libgtest-dev libbenchmark-dev desktop-file-utils appstream
                at-spi2-core dbus python3-gi gir1.2-atspi-2.0 xvfb)
paquets_paquet=(file dpkg-dev lintian)

installer() {
    local manquants=()
    local paquet
    for paquet in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q "install ok installed"; then
            manquants+=("$paquet")
        fi
    done
    [ ${#manquants[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "These packages are missing and installing them needs root: ${manquants[*]}" >&2
            echo "Run this command as root, or install sudo, or install them yourself." >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing missing packages: ${manquants[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${manquants[@]}"
}

jobs="$(nproc 2>/dev/null || echo 2)"

construire() {
    local preset="$1"
    shift
    local erreurs=OFF
    [ "${CI:-}" = true ] && erreurs=ON
    cmake --preset "$preset" -DTAVRUNE_WERROR="$erreurs" "$@" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
}

case "$action" in
run)
    installer "${paquets_programme[@]}"
    construire programme
    exec build-programme/app/tavrune "$@"
    ;;
test)
    installer "${paquets_programme[@]}" "${paquets_essais[@]}"
    construire default
    ctest --preset default -j "$jobs"
    ;;
sanitize)
    installer "${paquets_programme[@]}" "${paquets_essais[@]}"
    construire sanitize
    # The random drive of the windows runs longer here than in the ordinary suite.
    TAVRUNE_CONDUITE_EVENEMENTS="${TAVRUNE_CONDUITE_EVENEMENTS:-10000}" \
        ctest --preset sanitize -j "$jobs"
    ;;
fuzz)
    installer g++ cmake make clang libclang-rt-dev
    duree="${1:-30}"
    construire fuzz
    for cible in lire_nombre formater_motif calcul; do
        # The fuzzer adds what it finds to a copy, so the committed seeds stay as they are.
        travail="build-fuzz/corpus/$cible"
        mkdir -p "$travail"
        echo "== fuzz_$cible for ${duree} s"
        journal="build-fuzz/fuzz_$cible.log"
        if ! build-fuzz/fuzz/fuzz_"$cible" -max_total_time="$duree" -timeout=10 -print_final_stats=1 \
            -artifact_prefix=build-fuzz/ "$travail" "fuzz/corpus/$cible" >"$journal" 2>&1; then
            tail -n 40 "$journal"
            echo "fuzz_$cible found a fault; the input is in build-fuzz/"
            exit 1
        fi
        grep -E "^stat::(number_of_executed_units|peak_rss_mb)" "$journal"
    done
    ;;
bench)
    installer "${paquets_programme[@]}" "${paquets_essais[@]}"
    construire bench
    build-bench/bench/bench_calc "$@"
    ;;
deb)
    installer "${paquets_programme[@]}" "${paquets_paquet[@]}"
    construire paquet
    rm -f build-deb/tavrune_*.deb
    (cd build-deb && cpack >/dev/null)
    paquet="$(ls build-deb/tavrune_*.deb)"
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
*)
    sed -n '4,13p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
