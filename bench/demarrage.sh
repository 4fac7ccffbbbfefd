#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of Tavrune against the toolkit's floor and two desktop calculators: the time from
# process start until the first window is mapped (from the X server's MapNotify event) and the
# peak memory, under Xvfb with the accessibility bus running as on a desktop. One warm-up run,
# then RUNS runs (default 10) of each; prints the minimum and the median.
#   bench/demarrage.sh [RUNS]     (run ./build.sh bench first, or let this build it)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
if [ "${TAVRUNE_DEMARRAGE_INTERIEUR:-}" != 1 ]; then

paquets=(xvfb xauth dbus dbus-x11 at-spi2-core libx11-dev speedcrunch galculator)
manquants=()
for paquet in "${paquets[@]}"; do
    dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q "install ok installed" ||
        manquants+=("$paquet")
done
if [ ${#manquants[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${manquants[@]}"
fi
if [ ! -x build-bench/bench/attendre_fenetre ] || [ ! -x build-bench/app/tavrune ]; then
    cmake --preset bench >/dev/null
    cmake --build --preset bench -j "$(nproc)" >/dev/null
fi
fi

mesurer() {
    # The display and the session bus outlive each run, as on a desktop.
    local nom="$1"
    shift
    build-bench/bench/attendre_fenetre "$@" >/dev/null 2>&1 || true
    local temps=() memoires=()
    for _ in $(seq "$runs"); do
        read -r ms kib < <(build-bench/bench/attendre_fenetre "$@" 2>/dev/null)
        temps+=("$ms")
        memoires+=("$kib")
    done
    local t m
    t="$(printf '%s\n' "${temps[@]}" | sort -g | awk '{a[NR]=$1} END {printf "%8.1f %8.1f", a[1], (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}')"
    m="$(printf '%s\n' "${memoires[@]}" | sort -g | awk '{a[NR]=$1/1024} END {printf "%8.1f %8.1f", a[1], (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}')"
    printf '%-22s %s   %s\n' "$nom" "$t" "$m"
}

if [ "${TAVRUNE_DEMARRAGE_INTERIEUR:-}" != 1 ]; then
    export TAVRUNE_DEMARRAGE_INTERIEUR=1
    exec xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- "$0" "$runs"
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
sleep 1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 GTK_A11Y=atspi LANG=fr_FR.UTF-8
printf "%-22s %8s %8s   %8s %8s\n" "program" "min ms" "med ms" "min MiB" "med MiB"
mesurer "Qt 6 bare window" build-bench/bench/fenetre_nue
mesurer "Tavrune" build-bench/app/tavrune
mesurer "speedcrunch" speedcrunch
mesurer "galculator" galculator
kill %1 2>/dev/null || true
