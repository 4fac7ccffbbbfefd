#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the calculation core and runs its tests in a Debian root of another architecture, under
# qemu-user-static, so that the figures are proved on a big-endian machine and on other
# floating-point units than this one's.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)

usage() {
    cat <<'AIDE'
Usage: packaging/verifier_coeur.sh [--arch ARCH] [--suite SUITE] [--racines DIR] [--garder]
Builds the calculation core and runs its tests (test_calc) in a Debian root of another
architecture, from this clone's last commit, through qemu-user-static and binfmt_misc:
  1. installs debootstrap, qemu-user-static and binfmt-support on this machine if missing;
  2. checks that the kernel runs the architecture's programs (binfmt_misc mounted, the
     qemu-ARCH entry enabled), mounting binfmt_misc and enabling the entry first if need be;
  3. makes a root of the suite for the architecture (debootstrap --foreign, minbase, then the
     second stage inside it) with g++, cmake, make and libgtest-dev: the pristine root;
  4. in a fresh copy of it, builds the committed tree (git archive) with
     -DTAVRUNE_FENETRES=OFF -DBUILD_TESTING=ON -DTAVRUNE_WERROR=ON and runs ctest;
  5. prints what the root's machine is (uname -m), its compiler's version, __FLT_EVAL_METHOD__
     and byte order, the tests passed against ctest -N's count, and the time of each step.
  --arch ARCH    the Debian architecture: arm64 (the default), s390x (big-endian), ppc64el,
                 armhf, riscv64 (trixie on), mips64el (up to bookworm)
  --suite SUITE  the suite; this machine's by default (VERSION_CODENAME in /etc/os-release)
  --racines DIR  where the roots are made; /var/tmp/tavrune-coeur by default
  --garder       keep the roots, and say where; a later run reuses the pristine one
Needs root (or sudo) and the Debian archive. Exit status: 0 when every test passed, 1 when a
step or a test failed, 2 on a wrong argument, 3 when this machine cannot run the
architecture's programs (no binfmt_misc, or no working qemu entry): then nothing was tested.
AIDE
}

arch=arm64
suite=""
racines=/var/tmp/tavrune-coeur
garder=0
while [ $# -gt 0 ]; do
    case "$1" in
    --arch) arch="$2"; shift 2 ;;
    --suite) suite="$2"; shift 2 ;;
    --racines) racines="$2"; shift 2 ;;
    --garder) garder=1; shift ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
    esac
done
if [ -n "$suite" ]; then
    echo "suite: $suite (given)"
else
    suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
    [ -n "$suite" ] || { echo "no suite: give one with --suite" >&2; exit 2; }
    echo "suite: $suite (this machine's)"
fi
# qemu's name for the architecture, which names its binfmt entry and its program, and the byte
# order its compiler must report: a root that says otherwise was not that architecture.
case "$arch" in
arm64) qemu=aarch64; ordre=little ;;
armhf) qemu=arm; ordre=little ;;
ppc64el) qemu=ppc64le; ordre=little ;;
s390x) qemu=s390x; ordre=big ;;
riscv64) qemu=riscv64; ordre=little ;;
mips64el) qemu=mips64el; ordre=little ;;
*) echo "architecture not handled: $arch" >&2; usage >&2; exit 2 ;;
esac
echo "architecture: $arch"

source packaging/racines.sh
debut=$SECONDS
nom_etape=""
debut_etape=$SECONDS
durees=()
fin_etape() {
    if [ -n "$nom_etape" ]; then
        durees+=("$nom_etape: $((SECONDS - debut_etape)) s")
    fi
    nom_etape=""
}
etape() {
    fin_etape
    nom_etape="$1"
    debut_etape=$SECONDS
    echo "== $1 ($((SECONDS - debut)) s)"
}

# This machine's tools: debootstrap makes the root, qemu-user-static runs its programs, and
# binfmt-support registers qemu with the kernel.
outils_machine debootstrap:debootstrap "qemu-$qemu-static:qemu-user-static" \
    update-binfmts:binfmt-support

# Without binfmt_misc, or without qemu's entry in it, the kernel cannot start the root's
# programs; that is this machine's limit, not the project's, hence a status of its own.
sans_binfmt() {
    echo "NO BINFMT SUPPORT: $1" >&2
    echo "this machine cannot run $arch programs, so nothing was built or tested for $arch" >&2
    exit 3
}
binfmt=/proc/sys/fs/binfmt_misc
if [ ! -e "$binfmt/status" ]; then
    # Containers and minimal systems often have the file system without its mount.
    "${sudo[@]}" mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || true
fi
[ -e "$binfmt/status" ] ||
    sans_binfmt "binfmt_misc is not mounted on $binfmt, and mounting it failed"
if [ "$(cat "$binfmt/status")" != enabled ]; then
    echo 1 | "${sudo[@]}" tee "$binfmt/status" >/dev/null 2>&1 || true
fi
[ "$(cat "$binfmt/status")" = enabled ] || sans_binfmt "binfmt_misc is disabled, and enabling it failed"
entree="$binfmt/qemu-$qemu"
if ! head -n 1 "$entree" 2>/dev/null | grep -qx enabled; then
    # qemu-user-static's installation registers its entries only where binfmt_misc was
    # mounted then; the formats stay in binfmt-support's database for a later --enable.
    "${sudo[@]}" update-binfmts --enable "qemu-$qemu" 2>/dev/null ||
        "${sudo[@]}" update-binfmts --import "qemu-$qemu" 2>/dev/null || true
fi
head -n 1 "$entree" 2>/dev/null | grep -qx enabled ||
    sans_binfmt "no enabled qemu-$qemu entry in $binfmt, and update-binfmts could not enable one"
interprete="$(sed -n 's/^interpreter //p' "$entree")"
drapeaux="$(sed -n 's/^flags: *//p' "$entree")"
echo "binfmt: qemu-$qemu enabled, interpreter $interprete, flags ${drapeaux:-none}"

# At the end, whatever happened: the times of the steps, the mounts go, and the roots too
# unless they are to be kept.
finir() {
    fin_etape
    if [ ${#durees[@]} -gt 0 ]; then
        echo "times on $arch: $(printf '%s; ' "${durees[@]}")whole run: $((SECONDS - debut)) s"
    fi
    liberer_racines
}
trap finir EXIT
trap 'exit 1' INT TERM HUP

dans() {
    "${sudo[@]}" chroot "$racine" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        "$@"
}
monter() {
    # A run that was killed may have left its mounts; rm must never reach into them.
    "${sudo[@]}" umount -l "$racine/dev/pts" "$racine/proc" 2>/dev/null || true
    "${sudo[@]}" mount -t proc proc "$racine/proc"
    "${sudo[@]}" mount -t devpts -o newinstance,ptmxmode=0666 devpts "$racine/dev/pts"
    montees+=("$racine/dev/pts" "$racine/proc")
}
demonter() {
    "${sudo[@]}" umount "$racine/dev/pts" "$racine/proc"
}
# Where a step's log is, or how to keep it: without --garder it goes with the roots.
journal() {
    if [ "$garder" -eq 1 ]; then
        echo "its log: $journaux/$1.log"
    else
        echo "--garder keeps its log"
    fi
}
# Runs a step's command with its output in a log, of which the end is shown on a failure.
journaliser() {
    local nom="$1"
    shift
    if ! "$@" >"$journaux/$nom.log" 2>&1; then
        tail -n 40 "$journaux/$nom.log"
        echo "$nom failed in the $suite $arch root; $(journal "$nom")" >&2
        exit 1
    fi
}

# Everything is of the commit that was last when the run began, whatever is committed meanwhile.
commit="$(git -C "$source" rev-parse HEAD)"
echo "commit $commit"
journaux="$racines/$suite-$arch-journaux"
"${sudo[@]}" mkdir -p "$racines"
"${sudo[@]}" rm -rf "$journaux"
"${sudo[@]}" mkdir -p "$journaux"
faites+=("$journaux")

# One pristine root per suite and architecture, with the build tools, made once under a
# temporary name and renamed only when complete: a root that a killed run left half made is
# never taken for pristine.
vierge="$racines/$suite-$arch-vierge"
faites+=("$vierge")
if [ -x "$vierge/usr/bin/cmake" ]; then
    echo "reusing the pristine root kept in $vierge"
else
    racine="$vierge.en-cours"
    "${sudo[@]}" umount -l "$racine/dev/pts" "$racine/proc" 2>/dev/null || true
    "${sudo[@]}" rm -rf --one-file-system "$racine" "$vierge"
    faites+=("$racine")
    etape "debootstrap $suite $arch, first stage"
    # The first stage only downloads and unpacks, on this machine, whatever it can run; the
    # second, inside the root, is the first program of the architecture to run.
    journaliser debootstrap "${sudo[@]}" debootstrap --foreign --arch="$arch" --variant=minbase \
        "$suite" "$racine" http://deb.debian.org/debian
    # Without the F flag the kernel looks for the interpreter inside the root.
    if [[ "$drapeaux" != *F* ]]; then
        "${sudo[@]}" mkdir -p "$racine$(dirname "$interprete")"
        "${sudo[@]}" cp "$interprete" "$racine$interprete"
    fi
    dans /bin/true 2>/dev/null ||
        sans_binfmt "the qemu-$qemu entry is enabled, but a program of the $arch root does not start"
    etape "debootstrap $suite $arch, second stage, under qemu"
    journaliser debootstrap-2 dans /debootstrap/debootstrap --second-stage
    etape "g++, cmake, make and libgtest-dev in the root, under qemu"
    "${sudo[@]}" cp /etc/resolv.conf "$racine/etc/resolv.conf"
    monter
    listes_racine "$racine"
    journaliser apt-install dans sh -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
        --no-install-recommends g++ cmake make libgtest-dev && apt-get clean'
    demonter
    "${sudo[@]}" mv "$racine" "$vierge"
    unset 'faites[-1]'
fi

etape "a fresh copy of the pristine root, with the committed tree"
racine="$racines/$suite-$arch-essai"
"${sudo[@]}" umount -l "$racine/dev/pts" "$racine/proc" 2>/dev/null || true
"${sudo[@]}" rm -rf --one-file-system "$racine"
faites+=("$racine")
"${sudo[@]}" cp -a "$vierge" "$racine"
monter
"${sudo[@]}" mkdir -p "$racine/build/tavrune"
git -C "$source" archive --format=tar "$commit" | "${sudo[@]}" tar -x -C "$racine/build/tavrune"

# What the root is, from inside: qemu's uname answers the emulated machine, and the compiler
# says how it evaluates floating point and in which byte order it stores.
machine="$(dans uname -m)"
macros="$(dans sh -c 'g++ -dM -E - </dev/null')"
eval_flt="$(sed -n 's/^#define __FLT_EVAL_METHOD__ //p' <<<"$macros")"
octets="$(sed -n 's/^#define __BYTE_ORDER__ __ORDER_\(.*\)_ENDIAN__$/\1/p' <<<"$macros" | tr '[:upper:]' '[:lower:]')"
echo "inside the root: uname -m $machine; $(dans g++ --version | head -n 1)"
echo "inside the root: __FLT_EVAL_METHOD__ $eval_flt; byte order $octets-endian"
if [ "$machine" = "$(uname -m)" ] || [ "$octets" != "$ordre" ]; then
    echo "the root is not $arch: uname -m $machine, $octets-endian ($ordre-endian expected)" >&2
    exit 1
fi

etape "configure and build the core and its tests, under qemu"
coeurs="$(nproc)"
journaliser configuration dans sh -c 'cd /build/tavrune && cmake -S . -B build-coeur \
    -DTAVRUNE_FENETRES=OFF -DBUILD_TESTING=ON -DTAVRUNE_WERROR=ON'
journaliser construction dans cmake --build /build/tavrune/build-coeur -j "$coeurs"

etape "ctest, under qemu"
attendus="$(dans ctest --test-dir /build/tavrune/build-coeur -N | sed -n 's/^Total Tests: //p')"
set +e
dans ctest --test-dir /build/tavrune/build-coeur -j "$coeurs" --output-on-failure \
    >"$journaux/ctest.log" 2>&1
statut=$?
set -e
bilan_ctest "$journaux/ctest.log"
total=$essais_lances
echoues=$essais_echoues
passes=$((total - echoues))
attendus=${attendus:-0}
echo "tests on $arch: $passes passed of $attendus in the suite (ctest -N), $echoues failed, ctest status $statut"
# ctest exits 0 on an empty suite: a run where no test ran proves nothing, and neither does one
# that ran fewer tests than the suite holds.
if [ "$total" -eq 0 ]; then
    tail -n 20 "$journaux/ctest.log"
    echo "FAILED on $suite $arch: no test ran; $(journal ctest)" >&2
    exit 1
fi
if [ "$statut" -ne 0 ] || [ "$echoues" -ne 0 ] || [ "$passes" -ne "$attendus" ]; then
    # ctest's list of the failed tests, then each one's own output.
    sed -n '/tests passed/,$p' "$journaux/ctest.log"
    grep -B2 -A30 -E "^\[  FAILED  \]|\*\*\*Failed|\*\*\*Exception|\*\*\*Timeout|Not Run" \
        "$journaux/ctest.log" | head -n 200 || true
    echo "FAILED on $suite $arch: $echoues of $total tests failed, $passes passed of $attendus;" \
        "$(journal ctest)" >&2
    exit 1
fi
echo "== done: $suite $arch, $passes of $attendus core tests passed ($((SECONDS - debut)) s)"
