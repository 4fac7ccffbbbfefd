#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sets up, builds and runs Tavrune on Debian or Ubuntu.
#   ./build.sh run     build and start the program
#   ./build.sh test    build everything and run every test
#   ./build.sh sanitize  build with AddressSanitizer and UBSan, and run every test
#   ./build.sh bench   build and run the benchmarks
#   ./build.sh fuzz [SECONDS]  run each fuzzer for SECONDS (default 30)
# Missing system packages are installed first (apt-get, through sudo when not root).
set -euo pipefail

cd "$(dirname "$0")"
action="${1:-}"
[ $# -gt 0 ] && shift

paquets_base=(g++ cmake make pkg-config libgtest-dev libbenchmark-dev qt6-base-dev
              fonts-liberation2 fonts-dejavu-core desktop-file-utils appstream)

installer() {
    local manquants=()
    local paquet
    for paquet in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q "install ok installed"; then
            manquants+=("$paquet")
        fi
    done
    [ ${#manquants[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${manquants[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${manquants[@]}"
}

jobs="$(nproc 2>/dev/null || echo 2)"

construire() {
    local dossier="$1"
    shift
    cmake -S . -B "$dossier" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dossier" -j "$jobs"
}

case "$action" in
run)
    installer "${paquets_base[@]}"
    construire build -DTAVRUNE_FENETRES=ON
    exec build/app/tavrune
    ;;
test)
    installer "${paquets_base[@]}"
    construire build -DTAVRUNE_FENETRES=ON -DTAVRUNE_BENCH=ON
    ctest --test-dir build --output-on-failure -j "$jobs"
    ;;
sanitize)
    installer "${paquets_base[@]}"
    construire build-sanitize -DTAVRUNE_FENETRES=ON -DTAVRUNE_SANITIZE=ON
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
    ;;
fuzz)
    installer "${paquets_base[@]}" clang libclang-rt-dev
    duree="${1:-30}"
    CXX=clang++ construire build-fuzz -DTAVRUNE_FUZZ=ON -DTAVRUNE_FENETRES=OFF -DBUILD_TESTING=OFF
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
    installer "${paquets_base[@]}"
    construire build -DTAVRUNE_FENETRES=ON -DTAVRUNE_BENCH=ON
    build/bench/bench_calc "$@"
    ;;
*)
    sed -n '4,10p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
