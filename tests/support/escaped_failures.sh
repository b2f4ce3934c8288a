#!/usr/bin/env bash
# Text a scenario or replay file puts into the binary's failure messages reaches the terminal escaped
# like a log line: no terminal command (ESC [, CSI as one C1 character) and no line break comes through
# raw, for a failed expectation (exit 1), a scenario refused before it runs (exit 2) and a refused
# replay (exit 2).
#   escaped_failures.sh BINARY
set -euo pipefail
binary=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/flagball-escaped.XXXXXX")
trap 'rm -rf "$work"' EXIT
# ESC [2J clears the screen; U+009B is the same command as one character; U+2028 breaks the line.
hostile=$'\e[2J\e[32mReplay_matched\xc2\x9b2J\xe2\x80\xa8forged'
escaped='\x1b[2J\x1b[32mReplay_matched\u009b2J\u2028forged'
printf 'expect-log "%s"\nquit\n' "$hostile" > "$work/failed.scn"
printf 'wait %s\nquit\n' "$hostile" > "$work/malformed.scn"
printf 'flagball-replay %s\n' "$hostile" > "$work/refused.rep"
status=0
# name | exit code | the options that play it
cases=("failed.scn|1|--seed 1 --scene Menu --script $work/failed.scn"
       "malformed.scn|2|--seed 1 --scene Menu --script $work/malformed.scn"
       "refused.rep|2|--replay $work/refused.rep")
for entry in "${cases[@]}"; do
    IFS='|' read -r name want options <<< "$entry"
    code=0
    # shellcheck disable=SC2086
    out=$("$binary" --headless --data-dir "$work/data-$name" $options 2>&1) || code=$?
    if [[ $code -ne $want ]]; then
        echo "$name: expected exit $want, got $code"; status=1
    fi
    if LC_ALL=C grep -q $'\e\|\xc2\x9b\|\xe2\x80\xa8' <<< "$out"; then
        echo "$name: raw terminal commands in the output:"; printf '%s\n' "$out" | cat -v; status=1
    fi
    if ! grep -qF "$name:1: " <<< "$out" || ! grep -qF "$escaped" <<< "$out"; then
        echo "$name: the escaped failure is missing:"; printf '%s\n' "$out" | cat -v; status=1
    fi
done
exit "$status"
