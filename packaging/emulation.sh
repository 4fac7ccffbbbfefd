# SPDX-License-Identifier: GPL-3.0-or-later
# Foreign architectures through qemu-user, for packaging/verifier_deb.sh, which sources this file
# (bash, set -euo pipefail) and calls `preparer_emulation ARCH` before it builds for ARCH.
#
# preparer_emulation ARCH returns 0 where this machine runs ARCH's programs itself (its own
# architecture; i386 on amd64). Elsewhere it makes the kernel start ARCH's programs with
# qemu-user 8 or later: qemu 7.2 (Debian 12's) answers EINVAL to the clone with CLONE_PIDFD that
# Qt's process launcher makes. On Debian 12 that is qemu-user-static from bookworm-backports,
# whose source it adds for apt where missing, pinned so that nothing else comes from it. It then
# registers qemu with binfmt_misc itself, since the packages from qemu 9.1 on register their
# entries through systemd-binfmt alone, and re-registers an entry that still runs an older
# binary (the F flag keeps the binary that was there at registration open). Last, it proves
# which qemu the kernel really runs: it starts a static busybox of ARCH and reads /proc/PID/exe
# and that binary's version. It prints one line saying so, and sets emulation_qemu to that
# version. Where none of this can be done, it prints one line why and exits with status 3.
#
# Under emulation every test's time limit must be lengthened, never the tests shortened: the
# build is to be given DEB_BUILD_OPTIONS=tavrune-delais=N, which debian/rules hands to the test
# suite's CMake files. preparer_emulation sets emulation_options_construction to what to add to
# DEB_BUILD_OPTIONS: that under emulation, nothing natively.

# The command the build must be started under (emulation_lanceur, an array: empty, or a prefix to
# put before sbuild, autopkgtest, piuparts and mmdebstrap). qemu-user hands a netlink reply's
# error number to the emulated program as the host numbers it; MIPS, Alpha, PA-RISC and SPARC
# number their errors otherwise, so that the kernel's refusal of the audit socket in a user
# namespace (ECONNREFUSED) reaches libaudit as another error, and PAM fails: runuser says "failed
# to establish user credentials", and sbuild's unshare mode, which runs every command in the root
# through runuser, cannot even create its user. On those architectures the build runs under a
# seccomp filter by which socket(AF_NETLINK, ..., NETLINK_AUDIT) fails with EPROTONOSUPPORT, which
# qemu translates and libaudit takes for a kernel without audit. The filter is loaded by root
# without no_new_privs, so that setuid helpers (newuidmap) still work for a build user started
# under it.
emulation_lanceur=()
emulation_sans_audit='
import errno, os, socket, sys, seccomp
filtre = seccomp.SyscallFilter(defaction=seccomp.ALLOW)
filtre.set_attr(seccomp.Attr.CTL_NNP, 0)
filtre.set_attr(seccomp.Attr.ACT_BADARCH, seccomp.ALLOW)
filtre.add_rule(seccomp.ERRNO(errno.EPROTONOSUPPORT), "socket",
                seccomp.Arg(0, seccomp.EQ, socket.AF_NETLINK), seccomp.Arg(2, seccomp.EQ, 9))
try:
    filtre.load()
except (OSError, RuntimeError):
    # Without root, the kernel takes a filter only with no_new_privs.
    filtre.set_attr(seccomp.Attr.CTL_NNP, 1)
    filtre.load()
os.execvp(sys.argv[1], sys.argv[1:])
'

# What the build's and the tests' own commands must have in their environment, as VAR=value
# words (emulation_environnement, an array: empty but on mips64el), for qemu, which reads them
# there. qemu emulates a MIPS processor before release 6 as raising an address error on every
# unaligned load or store, and qemu-user turns it into SIGBUS, where the MIPS kernel would do the
# access itself: Xvfb dies of it before it listens (BUS_ADRALN), and with it every test on a
# display. A Loongson 3A, as several of Debian's mips64el build daemons are, does unaligned
# accesses in hardware, and so does qemu's model of it; Debian's mips64el (MIPS64 release 2) runs
# on it. sbuild takes that environment from a configuration file of its own (SBUILD_CONFIG, set
# by emulation_lanceur), which reads the build user's ~/.sbuildrc first.
emulation_environnement=()

# How many times longer each test may run under emulation than the limit set for a machine of
# its own architecture. Under qemu 10 on a 15-core amd64, four builds at once, the slowest were
# armel's property tests, 206 to 230 s each (2 to 6 s natively), within CTest's 1500 s; orca took
# 30 to 54 s of its 240 s. Ten times keeps a wide margin on a smaller or busier machine.
emulation_delais=10
emulation_options_construction=""
emulation_qemu=""
emulation_racine_binfmt=/proc/sys/fs/binfmt_misc
emulation_cache=/var/cache/tavrune-emulation
emulation_backports=/etc/apt/sources.list.d/tavrune-bookworm-backports.sources
emulation_epinglage=/etc/apt/preferences.d/tavrune-bookworm-backports

# Stops the run: this machine cannot run ARCH's programs, so nothing was built for it.
emulation_impossible() {
    echo "NO EMULATION for $emulation_arch: $1; nothing was built or tested for $emulation_arch" >&2
    exit 3
}

# Runs a command as root: directly, or through sudo.
emulation_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# qemu's name for a Debian architecture, which names its program and its binfmt entry.
emulation_nom_qemu() {
    case "$1" in
    arm64) echo aarch64 ;;
    armhf | armel) echo arm ;;
    ppc64el) echo ppc64le ;;
    ppc64) echo ppc64 ;;
    powerpc) echo ppc ;;
    s390x) echo s390x ;;
    mips64el) echo mips64el ;;
    mipsel) echo mipsel ;;
    riscv64) echo riscv64 ;;
    loong64) echo loongarch64 ;;
    hppa) echo hppa ;;
    m68k) echo m68k ;;
    alpha) echo alpha ;;
    sparc64) echo sparc64 ;;
    i386) echo i386 ;;
    amd64) echo x86_64 ;;
    *) return 1 ;;
    esac
}

# The major version of a "qemu-NAME version X.Y.Z ..." line, or nothing.
emulation_majeure() {
    sed -n 's/^qemu-[^ ]* version \([0-9][0-9]*\)\..*/\1/p' <<<"$1" | head -n 1
}

# Prints the path of a static busybox of the architecture, fetched once with apt-get download
# into a cache of its own (its own lists and sources, so that this machine's apt learns no
# foreign architecture), from this machine's release, or from stable where that release has no
# such architecture (riscv64 entered Debian with 13).
emulation_busybox() {
    local arch="$1" dossier="$emulation_cache/$1" suite
    if [ -x "$dossier/busybox" ]; then
        echo "$dossier/busybox"
        return 0
    fi
    emulation_root mkdir -p "$dossier/listes/partial" "$dossier/archives/partial"
    local apt=(-o "Dir::State::Lists=$dossier/listes" -o "Dir::Cache=$dossier"
        -o "Dir::Cache::archives=$dossier/archives" -o "Dir::State::status=$dossier/status"
        -o "Dir::Etc::SourceList=$dossier/sources.list" -o Dir::Etc::SourceParts=/nonexistent
        -o Dir::Etc::Preferences=/nonexistent -o Dir::Etc::PreferencesParts=/nonexistent
        -o "APT::Architecture=$arch" -o "APT::Architectures::=$arch" -o Acquire::Languages=none
        -o APT::Sandbox::User=root -o DPkg::Lock::Timeout=600)
    for suite in "$(. /etc/os-release && echo "${VERSION_CODENAME:-stable}")" stable; do
        emulation_root rm -f "$dossier"/*.deb
        emulation_root touch "$dossier/status"
        echo "deb [arch=$arch signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
            "http://deb.debian.org/debian $suite main" | emulation_root tee "$dossier/sources.list" >/dev/null
        emulation_root apt-get "${apt[@]}" update -qq >/dev/null 2>&1 || continue
        (cd "$dossier" && emulation_root apt-get "${apt[@]}" download -qq busybox-static) \
            >/dev/null 2>&1 || continue
        emulation_root rm -rf "$dossier/paquet"
        emulation_root dpkg-deb -x "$dossier"/busybox-static_*.deb "$dossier/paquet" || continue
        # /bin before Debian 13, /usr/bin from then on.
        emulation_root cp "$dossier/paquet/usr/bin/busybox" "$dossier/busybox" 2>/dev/null ||
            emulation_root cp "$dossier/paquet/bin/busybox" "$dossier/busybox" || continue
        emulation_root rm -rf "$dossier/paquet" "$dossier/listes" "$dossier"/*.deb
        echo "$dossier/busybox"
        return 0
    done
    return 1
}

# Starts the foreign busybox given and reads which program the kernel runs it with: sets
# emulation_exe to /proc/PID/exe's target, emulation_qemu to that program's version line and
# emulation_machine to what the emulated uname says. Returns 1 where the kernel does not start it.
emulation_preuve() {
    local busybox="$1" pid essai
    emulation_exe="" emulation_qemu="" emulation_machine=""
    emulation_machine="$("$busybox" uname -m 2>/dev/null)" || return 1
    "$busybox" sleep 30 </dev/null >/dev/null 2>&1 &
    pid=$!
    # Until exec, the child is still this shell.
    for essai in $(seq 1 100); do
        emulation_exe="$(readlink "/proc/$pid/exe" 2>/dev/null || true)"
        [ -n "$emulation_exe" ] && [ "$emulation_exe" != "$(readlink /proc/$$/exe)" ] && break
        emulation_exe=""
        sleep 0.05
    done
    if [ -n "$emulation_exe" ]; then
        emulation_qemu="$("/proc/$pid/exe" --version 2>/dev/null | head -n 1 || true)"
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -n "$emulation_qemu" ]
}

# Registers qemu-NAME with binfmt_misc from the entry that the qemu package ships for
# systemd-binfmt (the same ":name:type:offset:magic:mask:interpreter:flags" line the kernel
# reads), replacing an entry already there, which may hold an older binary open.
emulation_enregistrer() {
    local nom="$1" fichier ligne
    for fichier in /usr/lib/binfmt.d/qemu-"$nom".conf /lib/binfmt.d/qemu-"$nom".conf; do
        [ -r "$fichier" ] && break
    done
    if [ ! -r "$fichier" ]; then
        # Packages before 9.1 ship their entries for binfmt-support alone.
        command -v update-binfmts >/dev/null || return 1
        emulation_root update-binfmts --disable "qemu-$nom" >/dev/null 2>&1 || true
        emulation_root update-binfmts --enable "qemu-$nom" >/dev/null 2>&1 ||
            emulation_root update-binfmts --import "qemu-$nom" >/dev/null 2>&1
        return
    fi
    ligne="$(grep -v '^[[:space:]]*#' "$fichier" | grep -m 1 "^:qemu-$nom:")" || return 1
    if [ -e "$emulation_racine_binfmt/qemu-$nom" ]; then
        echo -1 | emulation_root tee "$emulation_racine_binfmt/qemu-$nom" >/dev/null
    fi
    printf '%s\n' "$ligne" | emulation_root tee "$emulation_racine_binfmt/register" >/dev/null
}

# Installs qemu-user-static 8 or later: from this machine's release where it has one, from
# bookworm-backports on Debian 12, adding that suite's source and pinning it so that apt takes
# nothing else from it.
emulation_installer() {
    local attente=(-o DPkg::Lock::Timeout=600) candidat
    emulation_root apt-get "${attente[@]}" update -qq >/dev/null 2>&1 || true
    candidat="$(apt-cache policy qemu-user-static | sed -n 's/^ *Candidate: *//p')"
    candidat="${candidat#*:}"
    if [ "${candidat%%.*}" = "(none)" ] || ! [ "${candidat%%.*}" -ge 8 ] 2>/dev/null; then
        if [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" != bookworm ]; then
            return 1
        fi
        if ! grep -rqs "bookworm-backports" /etc/apt/sources.list /etc/apt/sources.list.d/; then
            emulation_root tee "$emulation_backports" >/dev/null <<'SOURCE'
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm-backports
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCE
        fi
        # qemu alone may come from backports; nothing else is ever taken from there.
        emulation_root tee "$emulation_epinglage" >/dev/null <<'EPINGLAGE'
Package: qemu-user-static qemu-user qemu-user-binfmt
Pin: release n=bookworm-backports
Pin-Priority: 500

Package: *
Pin: release n=bookworm-backports
Pin-Priority: -1
EPINGLAGE
        emulation_root apt-get "${attente[@]}" update -qq >/dev/null 2>&1 || true
        candidat="$(apt-cache policy qemu-user-static | sed -n 's/^ *Candidate: *//p')"
        candidat="${candidat#*:}"
        [ "${candidat%%.*}" != "(none)" ] && [ "${candidat%%.*}" -ge 8 ] 2>/dev/null || return 1
    fi
    DEBIAN_FRONTEND=noninteractive emulation_root apt-get "${attente[@]}" install -y -qq \
        --no-install-recommends qemu-user-static >/dev/null
}

preparer_emulation() {
    emulation_arch="$1"
    emulation_options_construction=""
    emulation_lanceur=()
    emulation_environnement=()
    local machine nom busybox verrou
    machine="$(dpkg --print-architecture)"
    if [ "$emulation_arch" = "$machine" ] ||
        { [ "$machine" = amd64 ] && [ "$emulation_arch" = i386 ]; }; then
        return 0
    fi
    nom="$(emulation_nom_qemu "$emulation_arch")" ||
        emulation_impossible "qemu-user has no emulator known here for this architecture"

    # One run at a time installs and registers; armhf and armel share one entry.
    exec {verrou}>/run/lock/tavrune-emulation.lock
    flock "$verrou"
    busybox="$(emulation_busybox "$emulation_arch")" ||
        emulation_impossible "no busybox-static of it could be fetched to check the emulation"
    if emulation_preuve "$busybox" && [ "$(emulation_majeure "$emulation_qemu")" -ge 8 ] 2>/dev/null; then
        :
    else
        local version
        version="$(dpkg-query -W -f '${Version}' qemu-user-static 2>/dev/null || true)"
        version="${version#*:}"
        if ! [ "${version%%.*}" -ge 8 ] 2>/dev/null; then
            emulation_installer ||
                emulation_impossible "no qemu-user-static 8 or later in this machine's sources (nor bookworm-backports)"
        fi
        if [ ! -e "$emulation_racine_binfmt/register" ]; then
            emulation_root mount -t binfmt_misc binfmt_misc "$emulation_racine_binfmt" 2>/dev/null ||
                emulation_impossible "binfmt_misc is not mounted on $emulation_racine_binfmt, and mounting it failed"
        fi
        if [ "$(cat "$emulation_racine_binfmt/status")" != enabled ]; then
            echo 1 | emulation_root tee "$emulation_racine_binfmt/status" >/dev/null 2>&1 || true
        fi
        emulation_enregistrer "$nom" ||
            emulation_impossible "qemu-$nom could not be registered with binfmt_misc"
        emulation_preuve "$busybox" ||
            emulation_impossible "the kernel does not start its programs, even with qemu-$nom registered"
        [ "$(emulation_majeure "$emulation_qemu")" -ge 8 ] 2>/dev/null ||
            emulation_impossible "the kernel still runs it with $emulation_exe, $emulation_qemu"
    fi
    emulation_options_construction="tavrune-delais=$emulation_delais"
    case "$emulation_arch" in
    mips* | alpha | hppa | sparc*)
        if ! /usr/bin/python3 -c 'import seccomp' 2>/dev/null; then
            DEBIAN_FRONTEND=noninteractive emulation_root apt-get -o DPkg::Lock::Timeout=600 \
                install -y -qq --no-install-recommends python3-seccomp >/dev/null ||
                emulation_impossible "python3-seccomp, which its builds need under qemu, could not be installed"
        fi
        emulation_lanceur=(/usr/bin/python3 -c "$emulation_sans_audit")
        ;;
    esac
    if [ "$emulation_arch" = mips64el ]; then
        emulation_environnement=(QEMU_CPU=Loongson-3A4000)
        local configuration="$emulation_cache/$emulation_arch/sbuild.conf"
        emulation_root tee "$configuration" >/dev/null <<'CONFIGURATION'
# Written by packaging/emulation.sh: the build's environment under qemu-mips64el.
do "$ENV{HOME}/.sbuildrc" if defined $ENV{HOME} && -r "$ENV{HOME}/.sbuildrc";
$build_environment = { %{ $build_environment // {} }, 'QEMU_CPU' => 'Loongson-3A4000' };
1;
CONFIGURATION
        emulation_lanceur=(env "SBUILD_CONFIG=$configuration" "${emulation_lanceur[@]}")
    fi
    exec {verrou}>&-
    echo "emulation: $emulation_arch programs ($emulation_machine) run by $emulation_exe, $emulation_qemu${emulation_lanceur[*]:+; the build runs without the audit socket}${emulation_environnement[*]:+, with ${emulation_environnement[*]}}"
}
