# SPDX-License-Identifier: GPL-3.0-or-later
# What the two proofs in throwaway Debian roots share, verifier_deb.sh and verifier_coeur.sh,
# which source this file: root or sudo, this machine's tools, the roots' mounts and their removal
# at the end, the package lists of a root whose archive is a frozen copy, and ctest's summary. Sourced, it defines
# the functions and the arrays montees (the mounts to undo) and faites (the roots made), and sets
# sudo; the script sets racines and garder before it calls liberer_racines.

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "this needs root, or sudo" >&2; exit 1; }
    sudo=(sudo)
fi
montees=()
faites=()

# Installs on this machine, for each COMMAND:PACKAGE given, the package where the command is
# missing. Another apt-get, a second run of either script among them, may hold the lock for a
# while.
outils_machine() {
    local outil paquets=()
    for outil in "$@"; do
        command -v "${outil%%:*}" >/dev/null || paquets+=("${outil#*:}")
    done
    [ ${#paquets[@]} -gt 0 ] || return 0
    echo "installing on this machine: ${paquets[*]}"
    local attente=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${attente[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${attente[@]}" install -y -qq \
        --no-install-recommends "${paquets[@]}" >/dev/null
}

# Undoes the mounts, and removes the roots unless they are to be kept ($garder is 1); says which.
liberer_racines() {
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

# Fetches the package lists in the root given. A frozen copy of the archive keeps Release files
# past their Valid-Until date, which apt then refuses as expired: the root, which is thrown away,
# accepts them from then on, and the run says so, since such an archive gets no security fixes.
# Any other failure shows apt's words and stops the run.
listes_racine() {
    local racine="$1" sortie
    local apt=("${sudo[@]}" chroot "$racine" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin apt-get)
    if sortie="$("${apt[@]}" update 2>&1)"; then
        return 0
    fi
    if ! grep -qiE "is expired|no longer valid|Valid-Until" <<<"$sortie"; then
        echo "$sortie" >&2
        echo "apt-get update failed in the root $racine" >&2
        exit 1
    fi
    echo "the archive's Release files are past their Valid-Until date (a frozen copy of the" \
        "archive): the root accepts them (Acquire::Check-Valid-Until=false)"
    echo 'Acquire::Check-Valid-Until "false";' |
        "${sudo[@]}" tee "$racine/etc/apt/apt.conf.d/99valid-until" >/dev/null
    "${apt[@]}" update -qq
}

# Reads the last summary of ctest in the log given ("N% tests passed, F tests failed out of T")
# and sets essais_lances to T and essais_echoues to F, both 0 where the log has none: ctest
# exits 0 on an empty suite, and a build that skipped its tests writes no summary at all.
bilan_ctest() {
    local ligne
    ligne="$(grep -E "tests passed, [0-9]+ tests failed out of [0-9]+$" "$1" | tail -n 1 || true)"
    essais_lances="$(sed -n 's/.* out of \([0-9]*\)$/\1/p' <<<"$ligne")"
    essais_echoues="$(sed -n 's/.* \([0-9]*\) tests failed out of .*/\1/p' <<<"$ligne")"
    essais_lances=${essais_lances:-0}
    essais_echoues=${essais_echoues:-0}
}
