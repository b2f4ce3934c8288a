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
echo "replay refusals passed"
