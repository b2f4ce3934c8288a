#!/bin/sh
# Runs the real binary in situations where it must refuse to go on or report a failure, and checks the
# exit code and a text of its output for each. Usage: exit_codes.sh <binary>
set -u
binary="$1"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/flagball-exits.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

# expect <name> <exit code> <text> <arguments...>: each case gets a fresh data directory in $data.
expect() {
    name="$1"
    want_code="$2"
    want_text="$3"
    shift 3
    output=$("$binary" "$@" 2>&1 </dev/null)
    code=$?
    if [ "$code" -ne "$want_code" ] || ! printf '%s\n' "$output" | grep -qF -- "$want_text"; then
        echo "FAIL $name: expected exit $want_code and '$want_text', got exit $code:" >&2
        printf '%s\n' "$output" | tail -n 5 >&2
        failures=$((failures + 1))
    fi
}

fresh() {
    data="$scratch/$1"
    mkdir -p "$data"
}

# Changes that never reach the disk make the run fail.
fresh unsaved
mkdir "$data/SaveFile.es3.tmp"
expect unsaved 1 "could not be saved" --headless --data-dir "$data" --seconds 2

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "all cases passed"
