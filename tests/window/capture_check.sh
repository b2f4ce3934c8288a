#!/bin/sh
# Plays capture_node.scn in a real window under Xvfb, in a fresh data directory, and checks that
# Colorado's region shows the neutral grey before the capture and the player's colour after it.
set -eu
binary="$1"
outdir="$2"
assets="$3"
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d "${TMPDIR:-/tmp}/flagball-window.XXXXXX")
trap 'rm -rf "$data"' EXIT
mkdir -p "$outdir"
cd "$outdir"
rm -f capture_before.png capture_after.png
xvfb-run -a "$binary" --data-dir "$data" --scene Gameplay --seed 7 --output "$PWD" --script "$here/capture_node.scn"
colour() {
    python3 -c 'import json, sys
c = json.load(open(sys.argv[1]))[sys.argv[2]]
print(",".join(str(round(v * 255)) for v in c[:3]))' "$1" "$2"
}
# A fresh player wears body 0; neutral regions are filled with the scene look's neutral colour.
player=$(colour "$assets/Skins/Bodes/000_br.json" fractionColor)
neutral=$(colour "$assets/scene_look.json" neutralRegion)
python3 "$here/region_colour.py" capture_before.png "$assets/stages/000.json" Colorado "$neutral"
python3 "$here/region_colour.py" capture_after.png "$assets/stages/000.json" Colorado "$player"
