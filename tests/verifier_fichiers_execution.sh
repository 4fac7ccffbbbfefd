#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the files the program loads at run time, Qt's French catalogue and the Liberation
# Sans face, come with it: the package of each is named in the Debian package's Depends and in
# the list of what ./build.sh run installs, or is a direct dependency of a package named there.
# Neither is a library, so dpkg-shlibdeps cannot find them, and without them the program still
# starts: in English menus, or in a face whose text overflows its labels.
#   verifier_fichiers_execution.sh SOURCE_DIR QTPATHS
# QTPATHS is the qtpaths of the Qt the program links, which names that Qt's folders. With
# --paquets in place of SOURCE_DIR, it only prints the package of each of those files, one a
# line, for packaging/verifier_relations.sh to hold a built package against, and fails where one is
# missing.
set -euo pipefail
source_dir="$1"
traductions="$("$2" --query QT_INSTALL_TRANSLATIONS)"
echec=0

# The files, as "what|file" lines; a file that is missing is said on standard error, and fails.
fichiers_execution() {
    local manque=0
    # The program loads qtbase_fr from Qt's translations folder in a French locale.
    local catalogue="$traductions/qtbase_fr.qm"
    if [ -f "$catalogue" ]; then
        echo "Qt's French catalogue|$catalogue"
    else
        echo "Qt's French catalogue is missing: $catalogue" >&2
        manque=1
    fi
    # The windows ask for Liberation Sans where the design's faces are missing; fontconfig
    # answers with the face it would give the program, or with another family when it has none.
    local face
    face="$(fc-match -f '%{family[0]}|%{file}' 'Liberation Sans:style=Regular')"
    if [ "${face%%|*}" = "Liberation Sans" ]; then
        echo "Liberation Sans|${face#*|}"
    else
        echo "fontconfig has no Liberation Sans face; it gives ${face%%|*} (${face#*|})" >&2
        manque=1
    fi
    return "$manque"
}
# Prints the package that holds the file given; nothing where none does.
paquet_de() { dpkg-query -S "$1" 2>/dev/null | head -1 | cut -d: -f1; }

if [ "$source_dir" = --paquets ]; then
    fichiers="$(fichiers_execution)" || echec=1
    while IFS='|' read -r quoi fichier; do
        [ -n "$fichier" ] || continue
        paquet="$(paquet_de "$fichier")"
        [ -n "$paquet" ] || { echo "$quoi: $fichier belongs to no installed package" >&2; echec=1; }
        echo "$paquet"
    done <<<"$fichiers"
    exit "$echec"
fi

# The binary package's Depends in debian/control, one package name a line.
source "$(dirname "$0")/champs_controle.sh"
dependances="$(champ_controle "$source_dir/debian/control" '^Package: tavrune$' Depends |
    tr ' ' '\n')"
# What ./build.sh run installs; sourced, build.sh only defines its lists.
programme="$(bash -c 'source "$1/build.sh" && printf "%s\n" "${paquets_programme[@]}"' sh "$source_dir")"

# The packages given, one a line, and those each depends on directly: installing a package
# brings them in too. Debian 13's fonts-liberation2 is such a step, a transitional package
# depending on fonts-liberation, which holds the faces there. The dependencies are those of the
# version apt would install, which a build root that took the other alternative lacks.
avec_dependances() {
    local paquets
    mapfile -t paquets
    printf '%s\n' "${paquets[@]}"
    apt-cache show --no-all-versions "${paquets[@]}" 2>/dev/null | sed -n 's/^Depends: //p' |
        tr ',|' '\n\n' | sed 's/[[(<:].*//; s/[[:space:]]//g' | grep -v '^$' || true
}
dependances="$(avec_dependances <<<"$dependances")"
programme="$(avec_dependances <<<"$programme")"

# Names the package that holds the file given, and checks that both lists name it.
verifier() {
    local quoi="$1" fichier="$2" paquet
    paquet="$(paquet_de "$fichier")"
    if [ -z "$paquet" ]; then
        echo "$quoi: $fichier belongs to no installed package"
        echec=1
        return
    fi
    echo "$quoi: $fichier, from $paquet"
    grep -qx "$paquet" <<<"$dependances" ||
        { echo "$quoi ($fichier) comes from $paquet, which debian/control's Depends do not bring in"; echec=1; }
    grep -qx "$paquet" <<<"$programme" ||
        { echo "$quoi ($fichier) comes from $paquet, which ./build.sh run does not bring in"; echec=1; }
}

fichiers="$(fichiers_execution)" || echec=1
while IFS='|' read -r quoi fichier; do
    [ -n "$fichier" ] || continue
    verifier "$quoi" "$fichier"
done <<<"$fichiers"

[ "$echec" -eq 0 ] && echo "the files loaded at run time come with the program's packages"
exit "$echec"
