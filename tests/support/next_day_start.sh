#!/bin/sh
# Two starts of the real binary over one data directory, the second on the next calendar day: the
# second start's day report sends the days-played and days-in-a-row events.
set -eu
binary="$1"
script="$2"
outdir="$3"
data=$(mktemp -d "${TMPDIR:-/tmp}/flagball-day.XXXXXX")
trap 'rm -rf "$data"' EXIT
mkdir -p "$outdir"
cd "$outdir"
"$binary" --headless --data-dir "$data" --seed 3 --now 2026-03-09T10:00 --seconds 2 >/dev/null
"$binary" --headless --data-dir "$data" --seed 3 --now 2026-03-10T09:30 --output "$outdir" --script "$script"
for event in Day_spend2 Day_row1; do
    if ! grep -q "\"event\":\"$event\"" "$data/analytics/publisher.jsonl"; then
        echo "next day: $event was not sent" >&2
        exit 1
    fi
done
if grep -q '"event":"RR1"' "$data/analytics/publisher.jsonl"; then
    echo "next day: RR1 sent before a whole day had passed since the install" >&2
    exit 1
fi
