#!/usr/bin/env bash
# Plays autoplay sessions under the AddressSanitizer build, restarting the game between sessions, and
# checks after each one: exit code 0, no sanitizer report, no error in the log, both stores load, the
# stored coins and level are what the session reported, and the next session starts where the last
# one ended. Sessions run in parallel chains, each chain in its own fresh data directory. Prints the
# peak memory of the sessions and ends with "N passed, N failed".
#   scripts/soak.sh SESSIONS [--chains N] [--binary PATH]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

sessions="${1:-}"
if ! [[ "$sessions" =~ ^[0-9]+$ ]] || [[ "$sessions" -lt 1 ]]; then
    echo "usage: $0 SESSIONS [--chains N] [--binary PATH]" >&2
    exit 2
fi
shift
chains="$(nproc)"
binary=""
while [[ $# -gt 0 ]]; do
    case "$1" in
    --chains) chains="$2"; shift 2 ;;
    --binary) binary="$2"; shift 2 ;;
    *) echo "usage: $0 SESSIONS [--chains N] [--binary PATH]" >&2; exit 2 ;;
    esac
done
if [[ -z "$binary" ]]; then
    scripts/ensure-packages.sh test
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j"$(nproc)" --target flagball >/dev/null
    binary=build/asan/src/app/flagball
fi
binary=$(realpath "$binary")
[[ "$chains" -gt "$sessions" ]] && chains="$sessions"

work=$(mktemp -d "${TMPDIR:-/tmp}/flagball-soak.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp"

# One chain: sessions chain, chain+chains, ... in one data directory. Writes a line per session to
# its results file: "ok SEED PEAK_KB" or "fail SEED reason".
run_chain() {
    local chain="$1"
    local data="$work/data$chain" results="$work/results$chain" seed out peak summary
    local expect_coins="" expect_level=""
    mkdir -p "$data"
    for ((seed = chain; seed <= sessions; seed += chains)); do
        out="$work/session$seed"
        local code=0
        /usr/bin/time -f "%M" -o "$out.mem" "$binary" --headless --data-dir "$data" --seed "$seed" \
            --autoplay 1 > "$out.log" 2>&1 || code=$?
        peak=$(tail -n 1 "$out.mem" 2>/dev/null || echo 0)
        # After a failed session the stores hold whatever it left: the next one starts a new baseline.
        fail() {
            echo "fail $seed $*" >> "$results"
            cp "$out.log" "$work/failed-$seed.log"
            expect_coins=""
            expect_level=""
        }
        if [[ $code -ne 0 ]]; then fail "exit code $code"; continue; fi
        if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$out.log"; then fail "sanitizer report"; continue; fi
        if grep -q "^\[error\]" "$out.log"; then fail "error in the log: $(grep -m1 '^\[error\]' "$out.log")"; continue; fi
        summary=$(grep -o "Autoplay session 1/1 .*" "$out.log" || true)
        if [[ -z "$summary" ]]; then fail "no session summary"; continue; fi
        # "coins A -> B (...); level X -> Y"
        read -r start_coins end_coins start_level end_level < <(sed -E \
            's/.*coins (-?[0-9]+) -> (-?[0-9]+) .*level (-?[0-9]+) -> (-?[0-9]+).*/\1 \2 \3 \4/' <<< "$summary")
        # Nothing an autoplayer can tap may spend coins the player does not have (only the developer
        # console can take the wallet below zero, and the autoplayer never uses it).
        lowest=$(sed -nE 's/.*lowest (-?[0-9]+)\).*/\1/p' <<< "$summary")
        if [[ -n "$lowest" && "$lowest" -lt 0 ]]; then fail "the balance went down to $lowest"; continue; fi
        if [[ -n "$expect_coins" && ( "$start_coins" != "$expect_coins" || "$start_level" != "$expect_level" ) ]]; then
            fail "started at coins $start_coins, level $start_level; the last session ended at $expect_coins, $expect_level"
            continue
        fi
        if ! stored=$(python3 scripts/soak-stores.py "$data"); then fail "stores: $stored"; continue; fi
        read -r stored_coins stored_level <<< "$stored"
        if [[ "$stored_coins" != "$end_coins" || "$stored_level" != "$end_level" ]]; then
            fail "stored coins $stored_coins, level $stored_level; the session ended at $end_coins, $end_level"
            continue
        fi
        expect_coins="$end_coins"
        expect_level="$end_level"
        echo "ok $seed $peak" >> "$results"
    done
}
export -f run_chain
export binary work sessions chains

seq 1 "$chains" | xargs -P "$chains" -I{} bash -c 'run_chain {}'

cat "$work"/results* > "$work/all"
passed=$(grep -c '^ok' "$work/all" || true)
failed=$(grep -c '^fail' "$work/all" || true)
grep '^fail' "$work/all" | sort -k2 -n | head -20 || true
for f in "$work"/failed-*.log; do
    [[ -e "$f" ]] || continue
    echo "--- last lines of $(basename "$f")"
    tail -n 15 "$f"
    break
done
# Peak memory over the sessions in seed order: the last quarter must not have grown past the first.
awk '$1 == "ok" { print $2, $3 }' "$work/all" | sort -n | awk '
    { kb[NR] = $2 }
    END {
        if (NR == 0) exit 0
        q = int(NR / 4); if (q < 1) q = 1
        for (i = 1; i <= q; i++) first += kb[i]
        for (i = NR - q + 1; i <= NR; i++) last += kb[i]
        min = kb[1]; max = kb[1]
        for (i = 1; i <= NR; i++) { if (kb[i] < min) min = kb[i]; if (kb[i] > max) max = kb[i] }
        printf "peak memory per session: %.1f to %.1f MB; first quarter %.1f MB, last quarter %.1f MB\n",
               min / 1024, max / 1024, first / q / 1024, last / q / 1024
        if (last / q > first / q * 1.25 + 8192) { print "peak memory grows across sessions"; exit 1 }
    }' || failed=$((failed + 1))
echo "$passed passed, $failed failed"
[[ "$failed" -eq 0 ]]
