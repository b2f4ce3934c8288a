#!/usr/bin/env bash
# A recorded battle replays on a surface of another size (its pointer places are shares of the
# surface), and from its battle commands alone with the pointer left out; a command edited in the file
# makes the replay name the frame where it went another way.
#   replay_sizes_commands.sh BINARY
set -euo pipefail
binary=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/flagball-replay-sizes.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Level 3: past the first level's tutorial hand, whose finish is a touch and not a battle command.
printf 'exec Level 3\nquit\n' > "$work/level.scn"
"$binary" --headless --data-dir "$work/data" --seed 1 --script "$work/level.scn" > /dev/null 2>&1
"$binary" --headless --data-dir "$work/data" --scene Gameplay --seed 6 --bot greedy --seconds 40 \
    --record "$work/good.rep" > /dev/null 2>&1
grep -q '^screen 1080 1920 440$' "$work/good.rep" || { echo "the screen line is not the surface's"; exit 1; }
commands=$(grep -c '^command [0-9]* send ' "$work/good.rep" || true)
hashes=$(grep -c '^hash ' "$work/good.rep" || true)
[[ $commands -ge 3 && $hashes -ge 30 ]] || { echo "$commands commands and $hashes hashes recorded"; exit 1; }

matched() { # name, then the arguments after --headless
    local name="$1" out
    shift
    out=$("$binary" --headless "$@" 2>&1) || true
    grep -q "Replay matched" <<< "$out" || { echo "$name: $out" | tail -3; return 1; }
    echo "$name: matched"
}
matched "same size" --replay "$work/good.rep"
matched "commands alone" --replay "$work/good.rep" --commands-only
sed 's/^screen .*/screen 540 960 220/' "$work/good.rep" > "$work/half.rep"
python3 "$here/replay_resign.py" "$work/half.rep"
matched "half the size" --replay "$work/half.rep"
sed 's/^screen .*/screen 1440 2560 586.666687/' "$work/good.rep" > "$work/big.rep"
python3 "$here/replay_resign.py" "$work/big.rep"
matched "a larger screen, commands alone" --replay "$work/big.rep" --commands-only

# The second command sent elsewhere: the replay from commands stops at the next state hash, naming it;
# the pointer's replay names the command itself.
second=$(grep -n '^command ' "$work/good.rep" | sed -n 2p)
line=${second%%:*}
frame=$(cut -d' ' -f2 <<< "${second#*:}")
awk -v n="$line" 'NR == n { sub(/ to [0-9]+ /, " to 0 ") } { print }' "$work/good.rep" > "$work/edited.rep"
python3 "$here/replay_resign.py" "$work/edited.rep"
code=0
out=$("$binary" --headless --replay "$work/edited.rep" 2>&1) || code=$?
grep -q "diverged in frame $frame .*the battle was given" <<< "$out" && [[ $code -eq 1 ]] ||
    { echo "edited command, pointer replay: exit $code: $out" | tail -2; exit 1; }
echo "edited command, pointer replay: $(tail -1 <<< "$out")"
code=0
out=$("$binary" --headless --replay "$work/edited.rep" --commands-only 2>&1) || code=$?
grep -q "diverged in frame [0-9]* .*recorded state is" <<< "$out" && [[ $code -eq 1 ]] ||
    { echo "edited command, commands alone: exit $code: $out" | tail -2; exit 1; }
echo "edited command, commands alone: $(tail -1 <<< "$out")"
echo "replay sizes and commands passed"
