#!/bin/sh
# The window's state in a real window under Xvfb, driven through the X server with xdotool (no window
# manager: unmapping a window is how one minimises it, and the input focus is set directly):
# 1. a window resized to 600x900 (small enough for the virtual screen, so it is not shrunk to fit) is
#    remembered when the game quits and reopens at that size;
# 2. minimising the window and taking its focus away pause game time and sound, and restoring and
#    focusing it resume them. The game logs each change with its game time; a pause and its resume
#    must log the same time, the pause must have paused a playing sound, and the scenario shows game
#    time running again afterwards. Every move waits for what the game logged or wrote, never a time.
set -eu
binary=$(realpath "$1")
outdir="$2"
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d "${TMPDIR:-/tmp}/flagball-window-state.XXXXXX")
trap 'rm -rf "$data"' EXIT
mkdir -p "$outdir"
cd "$outdir"
rm -f window_*.log window_size_first.txt window_restored.png pause_*.png
# The dummy driver gives the mixer a device on a machine without sound, so sound really plays.
export SDL_AUDIODRIVER=dummy

fail() {
    echo "window state check failed: $*"
    for f in window_*.log; do
        [ -f "$f" ] && { echo "--- $f"; cat "$f"; }
    done
    exit 1
}

# shellcheck disable=SC2016
xvfb-run -a sh -c '
    set -eu
    # Waits (up to a minute) until the file holds the text, or until the game has gone.
    until_logged() {
        n=0
        until grep -q "$2" "$1"; do
            kill -0 "$3" 2>/dev/null || return 1
            n=$((n + 1)); [ $n -lt 600 ] || return 1
            sleep 0.1
        done
    }
    until_file() {
        n=0
        until [ -s "$1" ]; do
            kill -0 "$2" 2>/dev/null || return 1
            n=$((n + 1)); [ $n -lt 600 ] || return 1
            sleep 0.1
        done
    }
    game_window() { timeout 30 xdotool search --sync --name Flagball | head -n 1; }

    # 1. The size, remembered.
    "$1" --data-dir "$2" --output "$PWD" --seed 5 --script "$3/window_size_first.scn" > window_size_first.log 2>&1 &
    game=$!
    window=$(game_window)
    until_logged window_size_first.log "Scene loaded: Menu" $game
    xdotool windowsize "$window" 600 900
    wait $game
    cp "$2/window.txt" window_size_first.txt
    "$1" --data-dir "$2" --output "$PWD" --seed 5 --script "$3/window_size_again.scn" > window_size_again.log 2>&1

    # 2. Minimised and unfocused, then back.
    "$1" --data-dir "$2" --output "$PWD" --seed 5 --script "$3/window_pause.scn" > window_pause.log 2>&1 &
    game=$!
    window=$(game_window)
    root=$(xdotool search --maxdepth 0 --name "" | head -n 1)
    until_file pause_ready.png $game
    xdotool windowfocus --sync "$window"
    until_logged window_pause.log "Window focused" $game
    xdotool windowunmap --sync "$window"
    until_file pause_minimised.png $game
    xdotool windowmap --sync "$window"
    until_logged window_pause.log "Game resumed (window restored)" $game
    # Mapped again the window has no focus yet: give it the focus, then take it away.
    xdotool windowfocus --sync "$window"
    until [ "$(grep -c "Window focused" window_pause.log)" -ge 2 ]; do
        kill -0 $game 2>/dev/null || exit 1
        sleep 0.1
    done
    xdotool windowfocus "$root"
    until_file pause_unfocused.png $game
    xdotool windowfocus --sync "$window"
    wait $game
' sh "$binary" "$data" "$here" || fail "a run did not finish (see the logs)"

grep -q "Window resized to 600x900" window_size_first.log || fail "the resize did not reach the game"
[ "$(cat window_size_first.txt)" = "600 900" ] || fail "window.txt holds '$(cat window_size_first.txt)'"
grep -q "Window opened at 600x900" window_size_again.log || fail "the second run did not open at 600x900"

# Each pause and its resume at the same game time, each pause with a sound paused, none left paused.
for why in "minimised:restored" "unfocused:focused"; do
    down=${why%%:*}
    up=${why##*:}
    paused=$(sed -n "s/.*Game paused (window $down) at game time //p" window_pause.log)
    resumed=$(sed -n "s/.*Game resumed (window $up) at game time //p" window_pause.log)
    [ -n "$paused" ] && [ "$paused" = "$resumed" ] ||
        fail "game time moved while $down: paused at '$paused', resumed at '$resumed'"
done
[ "$(grep -c "Audio paused: [1-9][0-9]* of" window_pause.log)" -eq 2 ] || fail "no sound was paused"
[ "$(grep -c "Audio resumed: 0 of" window_pause.log)" -eq 2 ] || fail "a sound stayed paused"
grep -q "Scene loaded: Gameplay" window_pause.log || fail "game time did not run again"
echo "window state check passed"
