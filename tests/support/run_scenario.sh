#!/bin/sh
# Plays one scenario file headless in a fresh data directory.
# A scenario's first line may hold extra command-line options: "# args: --seed 3 --scene Gameplay";
# options after the output folder are added to them (the layout check passes its --screen so).
set -eu
binary="$1"
scenario="$2"
outdir="$3"
shift 3
name=$(basename "$scenario" .scn)
data=$(mktemp -d "${TMPDIR:-/tmp}/flagball-scn.XXXXXX")
trap 'rm -rf "$data"' EXIT
mkdir -p "$outdir"
args=$(sed -n '1s/^# args: *//p' "$scenario")
# Other files a run writes by relative name (--timeline) land beside the screenshots.
cd "$outdir"
# shellcheck disable=SC2086
exec "$binary" --headless --data-dir "$data" --output "$outdir" $args "$@" --script "$scenario"
