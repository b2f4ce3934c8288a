#!/bin/sh
# Types into the developer console of a real window under Xvfb with the X keyboard, so the window's
# key and text events are what is tested: backquote opens the console, "money 50" adds 50 coins, and
# "help" lists every command. The scenario waits for each answer and takes the screenshots.
set -eu
binary=$(realpath "$1")
outdir="$2"
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d "${TMPDIR:-/tmp}/flagball-console.XXXXXX")
trap 'rm -rf "$data"' EXIT
mkdir -p "$outdir"
cd "$outdir"
rm -f console_money.png console_help.png
# shellcheck disable=SC2016
xvfb-run -a sh -c '
    "$1" --data-dir "$2" --output "$PWD" --console --seed 5 --script "$3" > console_check.log 2>&1 &
    game=$!
    window=$(timeout 30 xdotool search --sync --name Flagball | head -n 1)
    [ -n "$window" ] || { kill "$game"; exit 1; }
    sleep 2
    xdotool windowfocus --sync "$window"
    xdotool key --window "$window" grave
    sleep 0.5
    xdotool type --delay 30 "money 50"
    xdotool key Return
    sleep 1
    xdotool type --delay 30 "help"
    xdotool key Return
    wait "$game"
' sh "$binary" "$data" "$here/console_keys.scn" || { cat console_check.log; exit 1; }
grep -q "ShowDebugAd - Show debug window" console_check.log
test -s console_money.png && test -s console_help.png
echo "console check passed"
