#!/bin/sh
# The game full screen on a 1920x1080 virtual screen (Xvfb, with a small window manager to honour F11):
# a picture of the whole X screen, taken with xwd, shows game content in every row and column band of the
# menu and of a battle (no_bars.py), so nothing is letterboxed and the land reaches the screen's edges.
set -eu
binary=$(realpath "$1")
outdir="$2"
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d "${TMPDIR:-/tmp}/flagball-full-screen.XXXXXX")
trap 'rm -rf "$data"' EXIT
mkdir -p "$outdir"
cd "$outdir"
rm -f full_*.png full_*.xwd full_screen.log

fail() {
    echo "full screen check failed: $*"
    [ -f full_screen.log ] && { echo "--- full_screen.log"; cat full_screen.log; }
    exit 1
}

# shellcheck disable=SC2016
xvfb-run -a -s "-screen 0 1920x1080x24" sh -c '
    set -eu
    # The server'"'"'s built-in font: the machine needs no X fonts.
    evilwm -fn fixed >/dev/null 2>&1 &
    wm=$!
    trap "kill $wm 2>/dev/null || true" EXIT
    until_file() {
        n=0
        until [ -s "$1" ]; do
            kill -0 "$2" 2>/dev/null || return 1
            n=$((n + 1)); [ $n -lt 600 ] || return 1
            sleep 0.1
        done
    }
    "$1" --data-dir "$2" --output "$PWD" --seed 7 --script "$3/full_screen.scn" > full_screen.log 2>&1 &
    game=$!
    window=$(timeout 30 xdotool search --sync --name Flagball | head -n 1)
    n=0
    until grep -q "Scene loaded: Menu" full_screen.log; do
        kill -0 $game 2>/dev/null || exit 1
        n=$((n + 1)); [ $n -lt 600 ] || exit 1
        sleep 0.1
    done
    xdotool windowfocus --sync "$window"
    xdotool key --window "$window" F11
    for scene in menu battle; do
        until_file "full_${scene}_ready.png" $game
        xwd -root -silent > "full_${scene}.xwd"
    done
    wait $game
' sh "$binary" "$data" "$here" || fail "the run did not finish (see the log)"

grep -q "Window resized to 1920x1080" full_screen.log || fail "the window did not go full screen"
for scene in menu battle; do
    python3 "$here/no_bars.py" "full_${scene}.xwd" "full_${scene}.png" || fail "the $scene shows black bars"
done
echo "full screen check passed"
