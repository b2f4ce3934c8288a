#!/bin/sh
# Plays two sessions on a data directory where nothing can be written and checks that the game goes on
# (no refusal: with no lock possible there, nothing can be spoiled either) and that each failure is
# said once a session, not once per attempt. Usage: read_only_data.sh <binary>
set -u
binary="$1"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/flagball-readonly.XXXXXX")
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
data="$scratch/data"
mkdir "$data"

# session <seed>: one autoplay session on the read-only folder. Root writes through file permissions,
# so it gets a read-only mount of the folder in a namespace of its own instead.
session() {
    if [ "$(id -u)" -eq 0 ]; then
        unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"' \
            sh "$data" "$binary" --headless --data-dir "$data" --seed "$1" --autoplay 1
    else
        chmod a-w "$data"
        "$binary" --headless --data-dir "$data" --seed "$1" --autoplay 1
    fi
}
if [ "$(id -u)" -eq 0 ] && ! unshare -m true 2>/dev/null; then
    echo "no mount namespace for a read-only folder here; skipped"
    exit 77
fi

failures=0
for seed in 1 2; do
    output=$(session "$seed" 2>&1 </dev/null)
    code=$?
    if [ "$code" -eq 2 ] || ! printf '%s\n' "$output" | grep -qF "could not lock"; then
        echo "FAIL session $seed: expected it to run without a lock, got exit $code" >&2
        printf '%s\n' "$output" | tail -n 5 >&2
        failures=$((failures + 1))
    fi
    # Every line about a write names the folder; none may come twice.
    repeated=$(printf '%s\n' "$output" | grep -E '^\[(warning|error)\]' | grep -F "$data" | sort | uniq -d)
    if [ -n "$repeated" ]; then
        echo "FAIL session $seed: said more than once:" >&2
        printf '%s\n' "$repeated" >&2
        failures=$((failures + 1))
    fi
    if ! printf '%s\n' "$output" | grep -qF "Analytics file cannot be written"; then
        echo "FAIL session $seed: the session wrote no analytics, so it shows nothing" >&2
        failures=$((failures + 1))
    fi
done

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "all sessions passed"
