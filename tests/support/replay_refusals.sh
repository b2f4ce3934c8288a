#!/usr/bin/env bash
# A replay whose seed, version or lines were changed, or that was cut short, is refused with exit
# code 2 and a message naming the file's line.
#   replay_refusals.sh BINARY
set -euo pipefail
binary=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/flagball-refusals.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf 'exec Level 2\nwait 20\nquit\n' > "$work/rec.scn"
"$binary" --headless --data-dir "$work/data" --seed 3 --bot greedy --record "$work/good.rep" \
    --script "$work/rec.scn" > /dev/null 2>&1
"$binary" --headless --replay "$work/good.rep" 2>&1 | grep -q "Replay matched"

here=$(cd "$(dirname "$0")" && pwd)
resign() { python3 "$here/replay_resign.py" "$1"; }

expect_refused() { # name file pattern
    local code=0 out
    out=$("$binary" --headless --replay "$2" 2>&1) || code=$?
    if [[ $code -ne 2 ]] || ! grep -qE "$3" <<< "$out"; then
        echo "$1: expected exit 2 and /$3/, got $code: $out"; return 1
    fi
    echo "$1: refused: $(grep -E "$3" <<< "$out" | head -1)"
}

sed 's/^seed 3$/seed 4/' "$work/good.rep" > "$work/seed.rep"
expect_refused "changed seed" "$work/seed.rep" "seed.rep:[0-9]+: checksum does not match"
sed 's/^version .*/version 0.0.1/' "$work/good.rep" > "$work/version.rep"
resign "$work/version.rep"
expect_refused "other version" "$work/version.rep" "version.rep:2: recorded with version 0.0.1"
pointer='^input [0-9]+ [0-9]+ (down|move|up) '
awk -v p="$pointer" '$0 ~ p && !done { sub(/ [^ ]+$/, ""); done = 1 } { print }' "$work/good.rep" > "$work/truncated.rep"
line=$(grep -nE "$pointer" "$work/good.rep" | head -1 | cut -d: -f1)
expect_refused "truncated line" "$work/truncated.rep" "truncated.rep:$line: "
head -c 200 "$work/good.rep" > "$work/cut.rep"
expect_refused "cut short" "$work/cut.rep" "cut.rep:[0-9]+: .*cut short"
sed 's/^meta stage .*/meta stage 9 Nowhere/' "$work/good.rep" > "$work/stage.rep"
resign "$work/stage.rep"
expect_refused "other stage" "$work/stage.rep" "does not match this game: recorded stage '9 Nowhere'"

# Bytes from the file reach the terminal escaped: a crafted meta value cannot clear the screen or print
# a green "Replay matched".
sed $'s/^meta stage .*/meta stage \x1b[2J\x1b[32mReplay matched\x1b[0m/' "$work/good.rep" > "$work/escape.rep"
resign "$work/escape.rep"
out=$("$binary" --headless --replay "$work/escape.rep" 2>&1) || true
if grep -q $'\x1b' <<< "$out" || ! grep -qF 'recorded stage '"'"'\x1b[2J' <<< "$out"; then
    echo "raw bytes echoed: $(od -c <<< "$out" | tail -3)"; exit 1
fi
echo "crafted meta: refused, escaped: $(grep -F 'does not match' <<< "$out")"

# The replay's own data directory goes when the replay ends in any way: a failed preparation (a store
# name too long for the file system), SIGTERM or SIGINT mid-run, or (cleared by the next replay) SIGKILL.
left() { find "$work/tmp" -mindepth 1 -maxdepth 1 -name 'flagball-replay.*' | wc -l; }
mkdir -p "$work/tmp"
long=$(printf 'x%.0s' $(seq 300))
awk -v s="store $long y" '/^store / && !done { print s; done = 1 } { print }' "$work/good.rep" > "$work/prepare.rep"
resign "$work/prepare.rep"
code=0
TMPDIR="$work/tmp" "$binary" --headless --replay "$work/prepare.rep" > "$work/prepare.log" 2>&1 || code=$?
[[ $code -eq 1 && $(left) -eq 0 ]] || { echo "failed preparation: exit $code, $(left) folders left"; exit 1; }
echo "failed preparation: exit 1, no folder left"
# A long replay: its end moved far out, so it is still playing when the signal comes.
sed 's/^end [0-9]* /end 800000 /' "$work/good.rep" > "$work/long.rep"
resign "$work/long.rep"
for signal in TERM INT; do
    TMPDIR="$work/tmp" "$binary" --headless --replay "$work/long.rep" > "$work/long.log" 2>&1 &
    pid=$!
    for _ in $(seq 50); do [[ $(left) -gt 0 ]] && break; sleep 0.1; done
    sleep 0.5
    kill -"$signal" "$pid"
    code=0
    wait "$pid" || code=$?
    [[ $code -ne 0 && $(left) -eq 0 ]] || { echo "SIG$signal: exit $code, $(left) folders left"; exit 1; }
    echo "SIG$signal: exit $code, no folder left"
done
TMPDIR="$work/tmp" "$binary" --headless --replay "$work/long.rep" > "$work/long.log" 2>&1 &
pid=$!
for _ in $(seq 50); do [[ $(left) -gt 0 ]] && break; sleep 0.1; done
sleep 0.5
kill -KILL "$pid"
{ wait "$pid"; } 2>/dev/null || true
[[ $(left) -eq 1 ]] || { echo "SIGKILL: $(left) folders"; exit 1; }
# Only a folder a minute old is taken for a dead replay's (a replay being set up holds no lock yet).
touch -d '-2 minutes' "$work/tmp"/flagball-replay.*
TMPDIR="$work/tmp" "$binary" --headless --replay "$work/good.rep" 2>&1 | grep -q "Replay matched"
[[ $(left) -eq 0 ]] || { echo "SIGKILL: the next replay left $(left) folders"; exit 1; }
echo "SIGKILL: the next replay cleared the folder"
echo "replay refusals passed"
