#!/usr/bin/env bash
# `cmake --install` of a build into a fresh prefix, then the installed program
# run from a folder that is neither the repository nor the build: it must find
# its content in PREFIX/share/stackyard. Where dpkg-deb and dpkg-shlibdeps are,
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
    echo "package: $(basename "$deb"), Depends: $depends"
else
    echo "no dpkg-deb/dpkg-shlibdeps here: the Debian package is not checked"
fi
echo "install check: all good"
