#!/usr/bin/env bash
# `cmake --install` of a build into a fresh prefix, then the installed program
# run from a folder that is neither the repository nor the build: it must find
# its content in PREFIX/share/stackyard, and fail when its output can't be written. Where dpkg-deb and dpkg-shlibdeps are,
# the Debian package too: its files and its declared dependencies.
#   tests/install/install_check.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cd "$work"
program="$work/prefix/bin/stackyard"
out=$("$program" sim --levels 1)
grep -q "^summary: 1 level: " <<<"$out" || { echo "sim from $work: $out"; exit 1; }
checked=$("$program" check)
grep -q "^$work/prefix/share/stackyard/content: valid" <<<"$checked" ||
    { echo "check from $work: $checked"; exit 1; }
test -f "$work/prefix/share/stackyard/README.md"
# Output that can't be written is a failure too.
if [[ -w /dev/full ]]; then
    if "$program" sim --levels 1 >/dev/full 2>"$work/err"; then
        echo "sim >/dev/full exited 0"; exit 1
    fi
    grep -q "^stackyard: can't write the output to stdout$" "$work/err" ||
        { echo "sim >/dev/full said: $(cat "$work/err")"; exit 1; }
fi

if command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
    deb=$(ls "$work"/package/stackyard_*.deb)
    files=$(dpkg-deb -c "$deb")
    for file in ./usr/bin/stackyard ./usr/share/stackyard/content/scene.json \
        ./usr/share/stackyard/README.md; do
        grep -q " $file\$" <<<"$files" || { echo "$deb lacks $file"; exit 1; }
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    for package in libsdl2 libsqlite3 libbullet libgles2 libegl1 libgl1-mesa-dri fonts-dejavu-core; do
        grep -q "$package" <<<"$depends" || { echo "$deb: Depends lacks $package: $depends"; exit 1; }
    done
    # Its own layout plays too (unpacked, not installed: this machine is left alone).
    dpkg-deb -x "$deb" "$work/unpacked"
    "$work/unpacked/usr/bin/stackyard" sim --levels 1 | grep -q "^summary: 1 level: " ||
        { echo "the packaged stackyard did not play"; exit 1; }
    echo "package: $(basename "$deb"), Depends: $depends"
else
    echo "no dpkg-deb/dpkg-shlibdeps here: the Debian package is not checked"
fi
echo "install check: all good"
