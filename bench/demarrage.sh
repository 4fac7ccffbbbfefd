#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of Tavrune against the toolkit's floor and the desktop calculators that the archive
# has: the time from process start until the first window is mapped (from the X server's
# MapNotify event) and the peak memory, under Xvfb with the accessibility bus running as on a
# desktop. One warm-up run, then RUNS runs (default 10) of each; prints the minimum and the
# median. Installs what is missing and builds build-bench first, as ./build.sh does.
#   bench/demarrage.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
# The peers: desktop calculators that the archive may or may not have (Debian 13 has no
# speedcrunch); those it lacks are named and left out.
pairs=(speedcrunch galculator)
if [ "${TAVRUNE_DEMARRAGE_INTERIEUR:-}" != 1 ]; then
    # build.sh's package lists and installer, with its rule for sudo, and its way of building.
    source ./build.sh
    installer "${paquets_programme[@]}" "${paquets_essais[@]}" "${paquets_banc[@]}" xvfb xauth \
        dbus dbus-x11 at-spi2-core libx11-dev
    installer_disponibles "${pairs[@]}"
    [ ${#absents[@]} -eq 0 ] || echo "Not in this system's archive, so not measured: ${absents[*]}"
    construire bench >/dev/null
fi

mesurer() {
    # The display and the session bus outlive each run, as on a desktop.
    local nom="$1"
    shift
    build-bench/bench/attendre_fenetre "$@" >/dev/null 2>&1 || true
    local temps=() memoires=()
    local run
    for run in $(seq "$runs"); do
        if ! read -r ms kib < <(build-bench/bench/attendre_fenetre "$@" 2>/dev/null); then
            echo "$nom: no window mapped on run $run" >&2
            exit 1
        fi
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
    # -noreset: by default Xvfb resets itself when its last client leaves, and a program
    # started during the reset cannot connect, so a run would stop part-way.
    exec xvfb-run -a -s "-screen 0 1280x800x24 -noreset" dbus-run-session -- "$0" "$runs"
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
sleep 1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 GTK_A11Y=atspi LANG=fr_FR.UTF-8
printf "%-22s %8s %8s   %8s %8s\n" "program" "min ms" "med ms" "min MiB" "med MiB"
mesurer "Qt 6 bare window" build-bench/bench/fenetre_nue
mesurer "Tavrune" build-bench/app/tavrune
for pair in "${pairs[@]}"; do
    if command -v "$pair" >/dev/null; then
        mesurer "$pair" "$pair"
    else
        printf '%-22s %s\n' "$pair" "missing: not measured"
    fi
done
kill %1 2>/dev/null || true
