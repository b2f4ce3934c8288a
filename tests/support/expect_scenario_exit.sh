#!/bin/sh
# Plays a scenario that must fail and checks how: the exit code, a text the output must hold and,
# optionally, a text it must not hold (to show that a rejected file never started the game).
# Usage: expect_scenario_exit.sh <binary> <scenario> <outdir> <exit code> <expected text> [<absent text>]
set -u
binary="$1"
scenario="$2"
outdir="$3"
want_code="$4"
want_text="$5"
absent_text="${6:-}"
here=$(dirname "$0")
output=$(sh "$here/run_scenario.sh" "$binary" "$scenario" "$outdir" 2>&1)
code=$?
status=0
if [ "$code" -ne "$want_code" ]; then
    echo "expected exit code $want_code, got $code" >&2
    status=1
fi
if ! printf '%s\n' "$output" | grep -qF -- "$want_text"; then
    echo "expected the output to contain: $want_text" >&2
    status=1
fi
if [ -n "$absent_text" ] && printf '%s\n' "$output" | grep -qF -- "$absent_text"; then
    echo "expected the output not to contain: $absent_text" >&2
    status=1
fi
if [ "$status" -ne 0 ]; then
    echo "--- output ---" >&2
    printf '%s\n' "$output" >&2
fi
exit "$status"
