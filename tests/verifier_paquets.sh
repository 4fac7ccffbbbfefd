#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Holds the packages that ./build.sh installs against the Debian package's Build-Depends, so
# that a package the tests need is never named in one and forgotten in the other:
#  - each Build-Depends entry (or one of its alternatives) is in one of build.sh's lists;
#  - each package of build.sh's test list is in Build-Depends, marked <!nocheck>;
#  - each package of its program list is in Build-Depends, or in the binary package's Depends or
#    Recommends, or is one of those that build-essential brings to every Debian build.
#   verifier_paquets.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
controle="$source_dir/debian/control"
echec=0

source "$(dirname "$0")/champs_controle.sh"
construction="$(champ_controle "$controle" '^Source:' Build-Depends)"
execution="$(champ_controle "$controle" '^Package: tavrune$' Depends
    champ_controle "$controle" '^Package: tavrune$' Recommends)"
if [ -z "$construction" ]; then
    echo "no Build-Depends found in $controle"
    exit 1
fi

# build.sh's lists; sourced, it only defines them.
listes="$(bash -c 'source "$1/build.sh" >/dev/null &&
    printf "programme %s\n" "${paquets_programme[@]}"
    printf "essais %s\n" "${paquets_essais[@]}"
    printf "banc %s\n" "${paquets_banc[@]}"
    printf "paquet %s\n" "${paquets_paquet[@]}"' sh "$source_dir")"
liste() { awk -v l="$1" '$1 == l { print $2 }' <<<"$listes"; }
tous="$(awk '{ print $2 }' <<<"$listes")"

# Every entry of Build-Depends is met by build.sh; debhelper-compat and the dh-sequence-* add-ons
# come with debhelper.
while read -r entree; do
    trouve=0
    for paquet in ${entree//!nocheck/}; do
        case "$paquet" in
        debhelper-compat | dh-sequence-*) paquet=debhelper ;;
        esac
        grep -qx "$paquet" <<<"$tous" && trouve=1
    done
    [ "$trouve" -eq 1 ] ||
        { echo "Build-Depends names ${entree//!nocheck/}, which no list of build.sh has"; echec=1; }
done <<<"$construction"

nommes_construction="$(tr ' ' '\n' <<<"$construction")"
for paquet in $(liste essais); do
    if ! grep -qx "$paquet!nocheck" <<<"$nommes_construction"; then
        echo "build.sh's tests need $paquet, which Build-Depends does not name with <!nocheck>"
        echec=1
    fi
done
nommes="$(tr ' ' '\n' <<<"$construction"$'\n'"$execution" | sed 's/!nocheck$//')"
for paquet in $(liste programme); do
    case "$paquet" in
    g++ | make) continue ;; # build-essential's, which every Debian build has
    esac
    if ! grep -qx "$paquet" <<<"$nommes"; then
        echo "build.sh's program needs $paquet, which debian/control names nowhere"
        echec=1
    fi
done

[ "$echec" -eq 0 ] && echo "build.sh and debian/control name the same packages"
exit "$echec"
