#!/usr/bin/env bash
# Records 90 s of a battle on every shipped level with one player bot, replays each recording in a
# fresh data directory, and checks that every replay ends in the recorded state.
#   replay_roundtrip.sh BINARY BOT ASSETS OUTDIR
set -euo pipefail
binary=$(realpath "$1")
bot="$2"
assets="$3"
outdir="$4"
levels=$(find "$assets/stages" -name '*.json' | wc -l)
work=$(mktemp -d "${TMPDIR:-/tmp}/flagball-replays.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$outdir"

one() {
    local level="$1" data
    data=$(mktemp -d "$work/data.XXXXXX")
    printf 'exec Level %d\nwait 90\nquit\n' "$level" > "$work/level$level.scn"
    if ! "$binary" --headless --data-dir "$data" --seed "$level" --bot "$bot" --record "$work/$bot-$level.rep" \
        --script "$work/level$level.scn" > "$work/record$level.log" 2>&1; then
        echo "level $level: recording failed"; tail -5 "$work/record$level.log"; return 1
    fi
    if ! "$binary" --headless --replay "$work/$bot-$level.rep" > "$work/replay$level.log" 2>&1 ||
        ! grep -q "Replay matched" "$work/replay$level.log"; then
        echo "level $level: the replay did not match"; tail -5 "$work/replay$level.log"
        cp "$work/$bot-$level.rep" "$outdir/"
        return 1
    fi
    echo "level $level: matched"
}
export -f one
export binary bot work outdir
seq 1 "$levels" | xargs -P 4 -I{} bash -c 'one {}' > "$work/results" || true
cat "$work/results" | sort -n -k2
passed=$(grep -c ': matched' "$work/results" || true)
echo "$bot: $passed of $levels levels replayed to the recorded state"
[[ "$passed" -eq "$levels" ]]
