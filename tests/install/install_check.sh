#!/usr/bin/env bash
# `cmake --install` of a build into a fresh prefix, then the installed program
# run from a folder that is neither the repository nor the build: it must find
# its content in PREFIX/share/stackyard, and fail when its output can't be
# written. Where dpkg-deb and dpkg-shlibdeps are, the Debian package too: its
# files and declared dependencies; installed with dpkg into a fresh root (no
# network here for a chroot's base system), where /usr/games/stackyard plays a
# level and is removed again without a trace; and lintian, when installed,
# finds no error in it.
#   tests/install/install_check.sh BUILD_DIR
set -euo pipefail
case "${1:-}" in
    -h | --help | '')
        awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"
        [[ -n "${1:-}" ]]
        exit
        ;;
esac
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "install check: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" ||
    fail "cmake --install failed: $(tail -3 "$work/install.log")"
cd "$work"
program="$work/prefix/bin/stackyard"
out=$("$program" sim --levels 1)
grep -q "^summary: 1 level: " <<<"$out" || fail "sim from $work: $out"
checked=$("$program" check)
grep -q "^$work/prefix/share/stackyard/content: valid" <<<"$checked" || fail "check from $work: $checked"
for file in share/stackyard/README.md share/stackyard/LICENSE share/doc/stackyard/copyright \
    share/man/man6/stackyard.6.gz share/applications/stackyard.desktop \
    share/icons/hicolor/scalable/apps/stackyard.svg; do
    test -f "$work/prefix/$file" || fail "cmake --install left out $file"
done
test ! -e "$work/prefix/games" || fail "cmake --install put a second program in games/"
# Output that can't be written is a failure too.
if [[ -w /dev/full ]]; then
    if "$program" sim --levels 1 >/dev/full 2>"$work/err"; then
        fail "sim >/dev/full exited 0"
    fi
    grep -q "^stackyard: can't write the output to stdout$" "$work/err" ||
        fail "sim >/dev/full said: $(cat "$work/err")"
fi

if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
    echo "no dpkg-deb/dpkg-shlibdeps here: the Debian package is not checked"
    echo "install check: all good"
    exit 0
fi
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -5 "$work/cpack.log")"
deb=$(ls "$work"/package/stackyard_*.deb)
files=$(dpkg-deb -c "$deb")
for file in ./usr/games/stackyard ./usr/share/stackyard/content/scene.json \
    ./usr/share/applications/stackyard.desktop ./usr/share/man/man6/stackyard.6.gz \
    ./usr/share/doc/stackyard/README ./usr/share/doc/stackyard/changelog.gz \
    ./usr/share/doc/stackyard/copyright ./usr/share/icons/hicolor/scalable/apps/stackyard.svg \
    ./usr/share/icons/hicolor/{48x48,64x64,128x128,256x256,512x512}/apps/stackyard.png; do
    grep -q " $file\$" <<<"$files" || fail "$deb lacks $file"
done
for file in ./usr/bin/stackyard ./usr/share/stackyard/README.md ./usr/share/stackyard/LICENSE; do
    ! grep -q " $file\$" <<<"$files" || fail "$deb holds $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2 libsqlite3 libbullet libgles2 libegl1 libgl1-mesa-dri fonts-dejavu-core; do
    grep -q "$package" <<<"$depends" || fail "$deb: Depends lacks $package: $depends"
done
# The manual page is the program's own help.
zcat "$work/prefix/share/man/man6/stackyard.6.gz" | grep -q -- 'stackyard sim \[\\-\\-seed N\]' ||
    fail "the manual page lacks sim's usage line"

# Installed into a fresh root, as dpkg does on a system (its libraries are this
# machine's: the root has no base system of its own to run in).
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg_root=(dpkg --root="$root" --log=/dev/null --force-depends --force-script-chrootless)
[[ $(id -u) -eq 0 ]] || dpkg_root+=(--force-not-root)
"${dpkg_root[@]}" --install "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg --install: $(tail -3 "$work/dpkg.log")"
played=$("$root/usr/games/stackyard" sim --levels 1) || fail "/usr/games/stackyard did not play: $played"
grep -q "^summary: 1 level: " <<<"$played" || fail "/usr/games/stackyard sim --levels 1: $played"
"${dpkg_root[@]}" --purge stackyard >>"$work/dpkg.log" 2>&1 || fail "dpkg --purge: $(tail -3 "$work/dpkg.log")"
if [[ -e $root/usr ]]; then
    fail "dpkg --purge left $(cd "$root" && find usr | head -3 | tr '\n' ' ')"
fi

if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
        fail "lintian: $(grep '^E:' "$work/lintian.log" || tail -3 "$work/lintian.log")"
    echo "lintian: no errors, $(grep -c '^W:' "$work/lintian.log" || true) warnings"
else
    echo "no lintian here: the package's lint is not checked"
fi
echo "package: $(basename "$deb"), Depends: $depends"
echo "install check: all good"
