#!/usr/bin/env bash
# Every script in scripts/ (and packaging/) answers --help with its usage and
# refuses an unknown argument, both before any work: the tools a script would
# start work with (cmake, apt-get, dpkg-query, emcc, node) are stand-ins here
# that record being called.
#   tests/install/scripts_check.sh SOURCE_DIR
set -euo pipefail
source=$(realpath "${1:?usage: tests/install/scripts_check.sh SOURCE_DIR}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in cmake ctest cpack apt-get dpkg-query emcc emcmake node npm rsvg-convert; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/called"\nexit 99\n' "$tool" "$work" >"$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done
failures=0
for script in "$source"/scripts/* "$source"/packaging/make-icons "$source"/packaging/make-docs; do
    name=${script#"$source"/}
    rm -f "$work/called"
    status=0
    help=$(PATH="$work/bin:$PATH" "$script" --help 2>&1) || status=$?
    if [[ $status -ne 0 || -z $help || -e $work/called ]]; then
        echo "$name --help: exit $status, $(wc -l <<<"$help") lines${help:+: $(head -1 <<<"$help")}$([[ -e $work/called ]] && echo "; started $(head -1 "$work/called")")"
        failures=$((failures + 1))
    fi
    status=0
    said=$(PATH="$work/bin:$PATH" "$script" --no-such-option 2>&1 >/dev/null) || status=$?
    if [[ $status -eq 0 || -e $work/called || $said != *no-such-option* ]]; then
        echo "$name --no-such-option: exit $status, said: $said$([[ -e $work/called ]] && echo "; started $(head -1 "$work/called")")"
        failures=$((failures + 1))
    fi
done
[[ $failures -eq 0 ]] || exit 1
echo "scripts check: every script answers --help and refuses an unknown argument before any work"
