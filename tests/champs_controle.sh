# SPDX-License-Identifier: GPL-3.0-or-later
# Reads debian/control for the checks that hold it against build.sh, which source this file.

# Prints the field given (Build-Depends, Depends, …) of the stanza of the control file given
# whose first line matches the pattern given: one entry a line, each entry's alternatives on
# that line separated by blanks, with no version, no architecture and no profile, but
# "!nocheck" right after a package so marked.
#   champ_controle CONTROL PATTERN FIELD
champ_controle() {
    awk -v stanza="$2" -v nom="$3:" '
        /^#/ { next }
        /^$/ { dans = 0; champ = 0; next }
        $0 ~ stanza { dans = 1 }
        dans && /^[A-Za-z-]+:/ { champ = ($1 == nom); sub(/^[A-Za-z-]+:/, "") }
        dans && champ { printf "%s", $0 }
        END { print "" }
    ' "$1" | tr ',' '\n' | sed -E '
        s/<!nocheck>/!nocheck/g; s/\([^)]*\)//g; s/\[[^]]*\]//g; s/<[^>]*>//g
        s/\|/ /g; s/:[a-z]+//g; s/[[:space:]]+/ /g; s/^ //; s/ $//; s/ !nocheck/!nocheck/g' |
        grep -v '^$' || true
}
