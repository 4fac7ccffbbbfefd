# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by packaging/verifier_deb.sh: preparer_emulation ARCH returns 0 when this machine runs
# ARCH's programs. This one knows the native case alone: the machine's own architecture, and
# i386 on amd64; for any other it says so in one line and exits 3, having tested nothing.
preparer_emulation() {
    case "$(dpkg --print-architecture)/$1" in
    "$1/$1" | amd64/i386) return 0 ;;
    esac
    echo "this machine cannot run $1's programs: no emulation for it here"
    exit 3
}
