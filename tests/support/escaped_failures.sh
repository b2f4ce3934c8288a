#!/usr/bin/env bash
# Text a scenario file puts into the binary's failure messages reaches the terminal escaped like a log
# line: no terminal command (ESC [, CSI as one C1 character) and no line break comes through raw, for a
# failed expectation (exit 1) and for a file refused before it runs (exit 2).
#   escaped_failures.sh BINARY
set -euo pipefail
binary=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/flagball-escaped.XXXXXX")
trap 'rm -rf "$work"' EXIT
# ESC [2J clears the screen; U+009B is the same command as one character; U+2028 breaks the line.
hostile=$'\e[2J\e[32mReplay_matched\xc2\x9b2J\xe2\x80\xa8forged'
printf 'expect-log "%s"\nquit\n' "$hostile" > "$work/failed.scn"
printf 'wait %s\nquit\n' "$hostile" > "$work/malformed.scn"
status=0
for pair in failed:1 malformed:2; do
    name=${pair%:*} want=${pair#*:} code=0
    out=$("$binary" --headless --data-dir "$work/data-$name" --seed 1 --scene Menu \
        --script "$work/$name.scn" 2>&1) || code=$?
    if [[ $code -ne $want ]]; then
        echo "$name: expected exit $want, got $code"; status=1
    fi
    if LC_ALL=C grep -q $'\e\|\xc2\x9b\|\xe2\x80\xa8' <<< "$out"; then
        echo "$name: raw terminal commands in the output:"; printf '%s\n' "$out" | cat -v; status=1
    fi
    if ! grep -qF "$name.scn:1: " <<< "$out" || ! grep -qF '\x1b[2J\x1b[32mReplay_matched\u009b2J\u2028forged' <<< "$out"; then
        echo "$name: the escaped failure is missing:"; printf '%s\n' "$out" | cat -v; status=1
    fi
done
exit "$status"
