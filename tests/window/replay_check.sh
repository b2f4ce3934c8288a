#!/usr/bin/env bash
# A battle recorded in a real window (under Xvfb, at the size the display gives it) replays headless,
# and one recorded headless at a phone's size replays in a window of another size; both also replay
# from their battle commands alone.
#   replay_check.sh BINARY
set -euo pipefail
binary=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/flagball-window-replay.XXXXXX")
trap 'rm -rf "$work"' EXIT
display=(xvfb-run -a -s "-screen 0 1280x1024x24")

# Level 3: past the first level's tutorial hand, whose finish is a touch and not a battle command.
printf 'exec Level 3\nquit\n' > "$work/level.scn"
"$binary" --headless --data-dir "$work/data" --seed 1 --script "$work/level.scn" > /dev/null 2>&1
cp -r "$work/data" "$work/data2"

"${display[@]}" "$binary" --data-dir "$work/data" --scene Gameplay --seed 5 --bot greedy --seconds 20 \
    --record "$work/window.rep" > "$work/window.log" 2>&1
screen=$(grep '^screen ' "$work/window.rep")
[[ "$screen" != "screen 1080 1920 "* ]] || { echo "the window's replay says $screen"; exit 1; }
grep -q '^command ' "$work/window.rep" || { echo "the window's replay has no battle command"; exit 1; }
"$binary" --headless --data-dir "$work/data2" --scene Gameplay --seed 5 --bot greedy --seconds 20 \
    --record "$work/headless.rep" > /dev/null 2>&1

check() { # name, then the command
    local name="$1" out
    shift
    out=$("$@" 2>&1) || true
    grep -q "Replay matched" <<< "$out" || { echo "$name: $(tail -3 <<< "$out")"; return 1; }
    echo "$name: matched$(grep -o ' at [0-9]*x[0-9]*$' <<< "$out" | head -1)"
}
check "recorded in a window ($screen), replayed headless" "$binary" --headless --replay "$work/window.rep"
check "recorded in a window, commands alone headless" "$binary" --headless --replay "$work/window.rep" \
    --commands-only
check "recorded headless at 1080x1920, replayed in a window" "${display[@]}" "$binary" \
    --replay "$work/headless.rep"
check "recorded headless, commands alone in a window" "${display[@]}" "$binary" \
    --replay "$work/headless.rep" --commands-only
echo "window replays passed"
