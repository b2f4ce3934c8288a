#!/bin/sh
# Two starts of the real binary over one data directory: the first plays the given first-start
# scenario (which answers the terms and the data consent), the second must ask for neither and keep the
# consent's answer (expected: "accepted" or "declined").
set -eu
binary="$1"
first="$2"
second="$3"
outdir="$4"
answer="$5"
data=$(mktemp -d "${TMPDIR:-/tmp}/flagball-first.XXXXXX")
trap 'rm -rf "$data"' EXIT
mkdir -p "$outdir"
cd "$outdir"
"$binary" --headless --data-dir "$data" --seed 3 --now 2026-03-09T10:00 --output "$outdir" --script "$first"
log="$outdir/second_start_$answer.log"
"$binary" --headless --data-dir "$data" --seed 3 --now 2026-03-09T11:00 --output "$outdir" --script "$second" \
    > "$log" 2>&1 || { cat "$log"; exit 1; }
case "$answer" in
accepted) want='"GDRP": {"type": "int", "value": 1}'; told="Ad SDK user consent: personalised ads" ;;
declined) want='"GDRPDeclined": {"type": "int", "value": 1}'; told="Ad SDK user consent: none" ;;
*) echo "first start: unknown answer $answer" >&2; exit 2 ;;
esac
if ! grep -qF "$want" "$data/settings.json"; then
    echo "first start: the $answer consent was not kept" >&2
    exit 1
fi
# The ad layer heard the kept answer as the second start began.
if ! grep -qF "$told" "$log"; then
    echo "first start: the second start's ad SDK was not told \"$told\"" >&2
    exit 1
fi
