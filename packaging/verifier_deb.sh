#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Proves the Debian package on one Debian suite and architecture with Debian's own tools, as its
# build daemons and QA do: sbuild in unshare mode, as an ordinary user, on a buildd root that
# mmdebstrap makes; lintian; autopkgtest in an unshare testbed; piuparts; reprotest. Then the
# checks that are this project's own: the tests that ran, the package's relationships.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'AIDE'
Usage: packaging/verifier_deb.sh [--suite SUITE] [--arch ARCH] [--ci] [--garder]
Proves the Debian package, from this clone's last commit, on one Debian suite and architecture:
  1. ./build.sh source SUITE makes the source package (.dsc) on this machine; mmdebstrap makes a
     buildd root of the suite for the architecture, with its updates and security suites;
  2. sbuild builds the .dsc there in unshare mode, as an ordinary user, as the suite's build
     daemons do: unstable's take the first alternative of each Build-Depends entry, backports'
     any; the architecture's own packages (arch:all too on amd64). The tests that passed must be
     as many as ctest -N lists; the relationships, desktop entry and metainfo are checked in the
     build root (packaging/verifier_relations.sh); lintian -I --pedantic on the .changes, .dsc
     and .deb must report no error, warning or pedantic tag;
  3. sbuild builds it again with the nocheck profile, in a root with only the Build-Depends
     not marked <!nocheck>: the .deb must be the same, and none of build.sh's test packages
     among those Build-Depends;
  4. autopkgtest runs debian/tests in a testbed of the buildd root (autopkgtest-virt-unshare);
  5. piuparts installs the package into a minbase root, with what apt resolves from its
     Depends, checks there that the face and catalogue the program loads come with it
     (packaging/piuparts/post_install_tavrune), and purges it;
  6. reprotest builds it twice with its default variations, in a root mmdebstrap makes: the
     whole test suite must pass in both and the .deb files be the same.
  --suite SUITE  the suite; this machine's by default (VERSION_CODENAME in /etc/os-release)
  --arch ARCH    the architecture; this machine's by default. Another runs where
                 packaging/emulation.sh can run its programs
  --ci           steps 1 to 3 alone, for continuous integration
  --garder       keep the working folder, and say where
Installs what it needs on this machine (as root, or through sudo). Run as root, it builds as the
account tavrune-construction, which it makes with subordinate ids. Exit status: 0 when every
check passed, 1 when one failed, 2 on a wrong argument, 3 when this machine cannot run the
architecture's programs, 4 when the archive cannot serve the suite for the architecture.
AIDE
}

suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
origine_suite="this machine's"
arch="$(dpkg --print-architecture)"
ci=0
garder=0
while [ $# -gt 0 ]; do
    case "$1" in
    --suite) suite="$2"; origine_suite="given"; shift 2 ;;
    --arch) arch="$2"; shift 2 ;;
    --ci) ci=1; shift ;;
    --garder) garder=1; shift ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
    esac
done
[ -n "$suite" ] || { echo "no suite: give one with --suite" >&2; exit 2; }
# On unstable, VERSION_CODENAME is the next release's name, that of testing: say which it took.
echo "suite: $suite ($origine_suite), architecture: $arch"
source packaging/emulation.sh
preparer_emulation "$arch"

debut=$SECONDS
etape() { echo "== $1 ($((SECONDS - debut)) s)"; }
echecs=()

# Root, or sudo, installs this machine's tools and runs piuparts, which needs root.
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "this needs root, or sudo" >&2; exit 1; }
    sudo=(sudo)
fi
outils=(sbuild mmdebstrap uidmap arch-test distro-info-data dpkg-dev git)
[ "$ci" -eq 1 ] || outils+=(autopkgtest piuparts)
manquants=()
for outil in "${outils[@]}"; do
    dpkg-query -W -f='${Status}' "$outil" 2>/dev/null | grep -q "ok installed" ||
        manquants+=("$outil")
done
if [ ${#manquants[@]} -gt 0 ]; then
    echo "installing on this machine: ${manquants[*]}"
    # Another apt-get, a second run of this script among them, may hold the lock for a while.
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install \
        -y -qq --no-install-recommends "${manquants[@]}" >/dev/null
fi

# The build daemons build as an ordinary user; so does this run. As root, it takes the account
# tavrune-construction, made here with a range of subordinate ids, which unshare maps the build
# root's users to; otherwise the user running it, who needs such a range.
if [ "$(id -u)" -eq 0 ]; then
    compte=tavrune-construction
    getent passwd "$compte" >/dev/null ||
        useradd --create-home --shell /bin/bash --comment "Tavrune package builds" "$compte"
    for fichier in /etc/subuid /etc/subgid; do
        grep -q "^$compte:" "$fichier" 2>/dev/null && continue
        # The first ids past every range already given, 100000 at the least.
        premier="$(awk -F: '{ fin = $2 + $3; if (fin > max) max = fin } END { print max + 0 }' \
            "$fichier" 2>/dev/null || echo 0)"
        [ "$premier" -ge 100000 ] || premier=100000
        echo "$compte:$premier:65536" >>"$fichier"
    done
    comme=(runuser -u "$compte" --)
else
    compte="$(id -un)"
    grep -q "^$compte:" /etc/subuid && grep -q "^$compte:" /etc/subgid || {
        echo "$compte has no subordinate ids in /etc/subuid and /etc/subgid, which unshare" \
            "needs: add a range (usermod --add-subuids, --add-subgids) or run as root" >&2
        exit 1
    }
    comme=()
fi
# i386 runs on an amd64 kernel as Debian's own i386 build daemons run it, under the 32-bit
# personality, so that uname tells i686 in the roots too; the tools started below inherit it.
[ "$(dpkg --print-architecture)/$arch" = amd64/i386 ] && comme+=(setarch i686)

nom="$suite-$arch"
[ "$ci" -eq 1 ] && nom+="-ci"
# A folder of its own, so that runs of one suite and architecture can go on at once.
"${sudo[@]}" mkdir -p /var/tmp/tavrune-preuves
travail="$("${sudo[@]}" mktemp -d "/var/tmp/tavrune-preuves/$nom.XXXXXX")"
"${sudo[@]}" chmod 755 "$travail"
"${sudo[@]}" chown "$compte:" "$travail"

liberer() {
    if [ "$garder" -eq 1 ]; then
        echo "working folder kept: $travail"
    else
        "${sudo[@]}" rm -rf "$travail"
    fi
}
trap liberer EXIT
trap 'exit 1' INT TERM HUP

etape "the source package for $suite"
commit="$(git rev-parse HEAD)"
echo "commit $commit"
# The committed tree alone: a clone of the last commit, whatever the working tree holds.
clone="$travail/clone"
git -c advice.detachedHead=false clone -q --no-local . "$clone"
git -C "$clone" checkout -q --detach "$commit"
"$clone/build.sh" source "$suite" >"$travail/source.log" 2>&1 ||
    { cat "$travail/source.log"; echo "./build.sh source $suite failed" >&2; exit 1; }
sources_paquet="$clone/build-source/$suite"
dsc="$(ls "$sources_paquet"/tavrune_*.dsc)"
version="$(sed -n 's/^Version: //p' "$dsc")"
distribution="$(dpkg-parsechangelog -l "$sources_paquet"/tavrune-*/debian/changelog -S Distribution)"
echo "source package: $(basename "$dsc") for $distribution"

# The suite's archive, with its updates and security suites where it has them.
miroir=http://deb.debian.org/debian
sources=("deb $miroir $suite main")
case "$suite" in
sid | unstable | experimental) ;;
*) sources+=("deb $miroir $suite-updates main" "deb http://deb.debian.org/debian-security $suite-security main") ;;
esac
# Makes a root of the variant given with mmdebstrap, in unshare mode, into the file given, with
# the options given after it. A frozen copy of the archive keeps Release files
# past their Valid-Until date, which apt refuses as expired: the roots accept them from then on
# (mmdebstrap keeps --aptopt in the root, for sbuild, autopkgtest and piuparts), and the run
# says so, since such an archive gets no security fixes. A suite whose packages the archive
# lacks for the architecture ends the run, naming them.
options_apt=()
faire_racine() {
    local variante="$1" fichier="$2" journal="$travail/mmdebstrap-$1.log"
    shift 2
    until "${comme[@]}" mmdebstrap --mode=unshare --variant="$variante" --architectures="$arch" \
        "${options_apt[@]}" "$@" "$suite" "$fichier" "${sources[@]}" >"$journal" 2>&1; do
        if [ ${#options_apt[@]} -eq 0 ] && grep -qiE "is expired|no longer valid" "$journal"; then
            echo "the archive's Release files are past their Valid-Until date (a frozen copy of" \
                "the archive): the roots accept them (Acquire::Check-Valid-Until=false)"
            options_apt=(--aptopt='Acquire::Check-Valid-Until "false"')
            continue
        fi
        # Packages that the archive's lists name but its pool lacks (404), by name and version.
        absents="$(sed -n 's|^E: Failed to fetch .*/\([^/_]*\)_\([^_]*\)_[^/]*\.deb  *404.*|\1 \2|p' \
            "$journal" | sed 's/%2b/+/g; s/%7e/~/g; s/%3a/:/g' | sort -u | paste -sd, - | sed 's/,/, /g')"
        if [ -n "$absents" ]; then
            echo "FAILED on $suite for $arch: the archive cannot serve it, its pool lacks" \
                "packages that its lists name (mmdebstrap, $variante): $absents"
            exit 4
        fi
        if grep -qE "^E: (Unable to locate package|Unable to correct problems)|^ .* : Depends: " "$journal"; then
            echo "FAILED on $suite for $arch: the archive cannot serve it (mmdebstrap," \
                "$variante): $(grep -m 1 -E " : Depends: |^E: " "$journal" | sed 's/^ *//')"
            exit 4
        fi
        tail -n 30 "$journal"
        echo "mmdebstrap failed for $suite on $arch" >&2
        exit 1
    done
}
etape "the buildd root (mmdebstrap --variant=buildd)"
buildd="$travail/buildd-$nom.tar"
faire_racine buildd "$buildd"
echo "made: $(basename "$buildd"), $(($(stat -c %s "$buildd") / 1048576)) MiB"

# As the build daemons: unstable's take the first alternative of each Build-Depends entry alone;
# backports' (Debian 12 and 13 here) and experimental's take any. An amd64 build daemon builds
# the arch:all packages too; the others build their architecture's own.
case "$distribution" in
unstable | sid) alternatives=--no-resolve-alternatives ;;
*) alternatives=--resolve-alternatives ;;
esac
tous=--no-arch-all
[ "$arch" = amd64 ] && tous=--arch-all
# The DEB_BUILD_OPTIONS of every build. Where a foreign architecture's emulation needs longer
# for the tests, this is the one place to say so: emulation.sh gives what lengthens every test's
# time limit (tavrune-delais=N, which debian/rules reads), nothing natively.
options_construction="parallel=$(nproc)${emulation_options_construction:+ $emulation_options_construction}"

# Builds the .dsc with sbuild into the folder given, with the options given after it; sets
# journal to the build's log. The build's user is shown in the log twice: the build's own
# environment (USER) and, before the build, id of that user in the build root.
construire() {
    local dossier="$travail/$1"
    shift
    "${comme[@]}" mkdir -p "$dossier"
    set +e
    (cd "$dossier" && "${emulation_lanceur[@]}" "${comme[@]}" env DEB_BUILD_OPTIONS="$options_construction${options_ajoutees:+ $options_ajoutees}" \
        sbuild --chroot-mode=unshare --chroot="$buildd" --dist="$distribution" --arch="$arch" \
        "$tous" "$alternatives" --no-run-piuparts --no-run-autopkgtest \
        --starting-build-commands="runuser -u $compte -- id; uname -m" \
        "$@" "$dsc" >/dev/null 2>&1)
    set -e
    journal="$dossier/tavrune_${version}_$arch.build"
    [ -f "$journal" ] || { echo "sbuild wrote no log in $dossier" >&2; exit 1; }
}

etape "sbuild in unshare mode ($alternatives, $tous)"
options_ajoutees=""
construire construction --run-lintian \
    --lintian-opts="-I --pedantic --fail-on=error,warning,pedantic" \
    --finished-build-commands='ctest -N --test-dir %SBUILD_PKGBUILD_DIR/obj-* | grep "^Total Tests:"' \
    --finished-build-commands="%SBUILD_PKGBUILD_DIR/packaging/verifier_relations.sh %SBUILD_BUILD_DIR/tavrune_${version}_$arch.deb %SBUILD_PKGBUILD_DIR || true"
statut="$(sed -n 's/^Status: //p' "$journal")"
echo "sbuild: $statut ($(sed -n 's/^Build-Time: //p' "$journal") s to build), log $(basename "$journal")"
[ "$statut" = successful ] || {
    grep -B 30 -m 1 -E "^E: |^Build finished at" "$journal" | tail -n 30 || true
    echecs+=("sbuild's build failed (Status: $statut)")
}
utilisateur="$(sed -n 's/^USER=//p' "$journal" | head -n 1)"
identite="$(grep -m 1 "^uid=" "$journal" || true)"
echo "sbuild built $(basename "$dsc") as $utilisateur, not root: the build's environment has" \
    "USER=$utilisateur, and in the build root $identite; machine $(sed -n '/^uid=/{n;p;q}' "$journal")"
[ -n "$utilisateur" ] && [ "$utilisateur" != root ] && [[ "$identite" != uid=0\(* ]] ||
    echecs+=("the build did not run as an ordinary user")
echo "Liberation's Build-Depends entry took: $(grep -m 1 -oE "^Setting up fonts-liberation2? \([^)]*\)" \
    "$journal" | sed 's/^Setting up //')"

# A build that skipped its tests, or some of them, still ends well: the count of tests that
# passed must be the count that the suite itself lists in the build tree.
essais_passes() {
    { grep -E "tests passed, [0-9]+ tests failed out of [0-9]+$" "$1" || true; } |
        sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+)$/\2 \1/' | awk '{ print $1 - $2 }'
}
passes="$(essais_passes "$journal" | tail -n 1)"
total="$(sed -n 's/^Total Tests: //p' "$journal" | tail -n 1)"
if [ -z "$passes" ]; then
    echecs+=("the build ran no test")
else
    echo "test suite: $passes of the ${total:-?} tests it lists passed"
    [ -n "$total" ] && [ "$total" -gt 0 ] && [ "$passes" -eq "$total" ] ||
        echecs+=("the build passed $passes tests, of the ${total:-?} the suite lists")
fi

# The relationships, from verifier_relations.sh in the build root.
sed -n '/^Qt.s translations folder: /,/^I: Finished running .*verifier_relations/p' "$journal" |
    grep -v "^I: Finished" || true
grep -qx "relationships, desktop entry and metainfo: as the program needs" "$journal" ||
    echecs+=("the package's relationships, desktop entry or metainfo are wrong")
traductions="$(sed -n "s/^Qt's translations folder: //p" "$journal" | head -n 1)"

# Lintian, which sbuild ran in the build root, the suite's own, on the .changes: the .dsc and
# the .deb with it. sbuild's summary gives the highest level of what lintian said (info where
# it said no more), hence lintian's own words here.
lintian="$(sed -n '/^Running lintian/,/^+---/p' "$journal" | grep -E "^[EWPIXN]: " || true)"
echo "lintian -I --pedantic --fail-on=error,warning,pedantic, in the build root:"
echo "$lintian"
epw="$(grep -cE "^[EWP]: " <<<"$lintian" || true)"
echo "lintian: $epw errors, warnings or pedantic tags (sbuild's summary: $(sed -n 's/^Lintian: //p' "$journal"))"
grep -qx "I: Lintian run was successful." <<<"$lintian" && [ "$epw" -eq 0 ] ||
    echecs+=("lintian reports errors, warnings or pedantic tags (or did not run)")

deb="$travail/construction/tavrune_${version}_$arch.deb"
if [ -f "$deb" ]; then
    echo "built: $(dpkg-deb -f "$deb" Package Version Architecture Pre-Depends Depends Recommends |
        tr '\n' ' ')"

    # The build daemons' way with a build profile: only the Build-Depends not marked <!nocheck>,
    # of which none may be a package that build.sh's list gives to the tests alone.
    etape "sbuild with the nocheck profile, without the test packages"
    options_ajoutees=nocheck
    construire sans-essais --profiles=nocheck --no-run-lintian
    autre="$travail/sans-essais/$(basename "$deb")"
    if [ "$(sed -n 's/^Status: //p' "$journal")" != successful ] || [ ! -f "$autre" ]; then
        echecs+=("the nocheck build failed")
    elif cmp -s "$deb" "$autre"; then
        echo "identical with and without the tests: $(basename "$deb") ($(stat -c %s "$deb")" \
            "bytes, sha256 $(sha256sum <"$deb" | cut -d' ' -f1))"
    else
        echecs+=("the nocheck build's $(basename "$deb") differs from the full build's")
    fi
    filtrees="$(sed -n 's/^Filtered Build-Depends: //p' "$journal" | head -n 1)"
    echo "nocheck Build-Depends: $filtrees"
    essais="$(bash -c 'source "$1/build.sh" && printf "%s\n" "${paquets_essais[@]}"' sh "$clone")"
    for paquet in $essais; do
        if tr ',|' '\n\n' <<<"$filtrees" | awk '{ print $1 }' | grep -qx -- "$paquet"; then
            echecs+=("the nocheck profile keeps $paquet, which only the tests need, in Build-Depends")
        fi
    done
fi

if [ "$ci" -eq 0 ] && [ -f "$deb" ]; then
    etape "autopkgtest in an unshare testbed of the buildd root"
    set +e
    "${emulation_lanceur[@]}" "${comme[@]}" autopkgtest --apt-upgrade --summary-file="$travail/autopkgtest.resume" \
        "${emulation_environnement[@]/#/--env=}" \
        "$deb" "$dsc" -- unshare --tarball "$buildd" --arch "$arch" \
        >"$travail/autopkgtest.log" 2>&1
    statut=$?
    set -e
    echo "autopkgtest ended with status $statut:"
    cat "$travail/autopkgtest.resume" 2>/dev/null || true
    [ "$statut" -eq 0 ] || {
        tail -n 30 "$travail/autopkgtest.log"
        echecs+=("autopkgtest failed (status $statut)")
    }

    etape "piuparts: install into a minbase root, check what apt brought, purge"
    minbase="$travail/minbase-$nom.tar.gz"
    faire_racine minbase "$minbase"
    scripts="$travail/piuparts"
    mkdir -p "$scripts"
    sed "s|^traductions=.*|traductions=$traductions|" packaging/piuparts/post_install_tavrune \
        >"$scripts/post_install_tavrune"
    chmod +x "$scripts/post_install_tavrune"

    set +e
    # debconf from Debian 13 on leaves its work folder, which Debian 12's piuparts does not know.
    "${sudo[@]}" "${emulation_lanceur[@]}" piuparts --basetgz="$minbase" --keep-sources-list --distribution="$suite" \
        --arch="$arch" --scriptsdir="$scripts" --ignore=/var/cache/debconf/tmp.ci/ "$deb" \
        >"$travail/piuparts.log" 2>&1
    statut=$?
    set -e
    grep -E "as apt installs it|what apt installs|is missing once|not Liberation Sans 2|Recommends is" \
        "$travail/piuparts.log" | sed 's/^ *//' || true
    if [ "$statut" -eq 0 ]; then
        grep -m 1 "PASS: All tests." "$travail/piuparts.log" | sed 's/^.*PASS/piuparts: PASS/'
    else
        grep -E "ERROR|FAIL" "$travail/piuparts.log" | tail -n 15
        echecs+=("piuparts failed (status $statut): installing, checking or purging")
    fi

    etape "reprotest: two builds with its default variations"
    reprotest_journal="$travail/reprotest.log"
    nom_dsc="$(basename "$dsc")"
    # The root's tools: reprotest and what its default variations use; then the build's own
    # dependencies, as the .dsc states them. reprotest's own testbed is that root (null). Its
    # variations are the default ones but two: fileordering, whose disorderfs needs /dev/fuse,
    # which mmdebstrap's unshare root has not, and domain_host, whose unshare -r a chroot may
    # not make and whose other way, sudo -h, Debian 12's sudo refuses. user_group, which needs
    # users given to it, reprotest leaves out itself, saying so.
    "${emulation_lanceur[@]}" "${comme[@]}" mmdebstrap --mode=unshare --variant=buildd --architectures="$arch" \
        "${options_apt[@]}" --format=null \
        --include=sudo,reprotest,faketime,disorderfs,locales-all,diffoscope-minimal \
        --customize-hook='mkdir "$1/build"' \
        --customize-hook="copy-in $sources_paquet/$nom_dsc $(ls "$sources_paquet"/tavrune_*.tar.* | tr '\n' ' ') /build" \
        --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends /build/$nom_dsc >/dev/null" \
        --customize-hook="chroot \"\$1\" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root USER=root LOGNAME=root LANG=C.UTF-8 DEB_BUILD_OPTIONS=\"$options_construction\" ${emulation_environnement[*]} sh -c 'cd /build && reprotest --min-cpus=$(($(nproc) / 2)) --vary=-fileordering,-domain_host $nom_dsc -- null; echo reprotest exit status: \$?'" \
        "$suite" /dev/null "${sources[@]}" >"$reprotest_journal" 2>&1 || true
    statut="$(sed -n 's/^reprotest exit status: //p' "$reprotest_journal")"
    echo "reprotest ended with status ${statut:-? (see $reprotest_journal)}"
    grep -E "^(Reproduction successful|Reproduction failed)|^=======|^ *[0-9a-f]{64}  " \
        "$reprotest_journal" | head -n 10 || true
    mapfile -t comptes < <(essais_passes "$reprotest_journal")
    echo "tests passed in reprotest's builds: ${comptes[*]:-none} (of ${total:-?})"
    [ "${statut:-1}" -eq 0 ] || echecs+=("reprotest failed (status ${statut:-unknown})")
    [ ${#comptes[@]} -eq 2 ] && [ "${comptes[0]}" = "$total" ] && [ "${comptes[1]}" = "$total" ] ||
        echecs+=("reprotest's two builds did not both pass the whole test suite")
fi

if [ ${#echecs[@]} -gt 0 ]; then
    echo "FAILED on $suite for $arch:"
    printf '  %s\n' "${echecs[@]}"
    exit 1
fi
etape "done: $suite for $arch, every check passed"
