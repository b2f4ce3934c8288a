#!/bin/sh
# Two starts over one data directory, the second five hours after the first, so the menu opens with
# its welcome-back pop-up; the second plays welcome_back.scn at the given screen size.
set -eu
binary="$1"
script="$2"
outdir="$3"
size="$4"
data=$(mktemp -d "${TMPDIR:-/tmp}/flagball-back.XXXXXX")
trap 'rm -rf "$data"' EXIT
mkdir -p "$outdir"
cd "$outdir"
# The first start accepts the terms of use and reaches the menu, leaving the data consent unanswered.
first="$data/first_start.scn"
printf 'wait 0.1\ntap TermsAcceptButton\nwait-scene Menu 5\nwait 2\nquit\n' > "$first"
"$binary" --headless --data-dir "$data" --seed 7 --screen "$size" --now 2026-03-09T10:00 --script "$first" >/dev/null
exec "$binary" --headless --data-dir "$data" --seed 7 --screen "$size" --now 2026-03-09T15:00 --output "$outdir" --script "$script"
