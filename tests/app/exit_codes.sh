#!/bin/sh
# Runs the real binary in situations where it must refuse to go on or report a failure, and checks the
# exit code and a text of its output for each. Usage: exit_codes.sh <binary>
set -u
binary="$1"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/flagball-exits.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

# expect <name> <exit code> <text> <command...>: runs the command (the binary, or a wrapper around it)
# and checks its exit code and that its output holds the text.
expect() {
    name="$1"
    want_code="$2"
    want_text="$3"
    shift 3
    output=$("$@" 2>&1 </dev/null)
    code=$?
    if [ "$code" -ne "$want_code" ] || ! printf '%s\n' "$output" | grep -qF -- "$want_text"; then
        echo "FAIL $name: expected exit $want_code and '$want_text', got exit $code:" >&2
        printf '%s\n' "$output" | tail -n 5 >&2
        failures=$((failures + 1))
    fi
}

# Each case that needs one gets a fresh data directory in $data.
fresh() {
    data="$scratch/$1"
    mkdir -p "$data"
}

# Things the command line names that cannot be what it asks for.
fresh script-folder
expect script-folder 2 "not a regular file" "$binary" --headless --data-dir "$data" --script "$scratch"
fresh script-fifo
mkfifo "$scratch/pipe.scn"
# A FIFO would block the reader for ever; timeout turns a hang into a failure (exit 124).
expect script-fifo 2 "not a regular file" timeout 20 "$binary" --headless --data-dir "$data" --script "$scratch/pipe.scn"
touch "$scratch/a-file"
expect data-dir-file 2 "is not a folder" "$binary" --headless --data-dir "$scratch/a-file" --seconds 1
fresh safe-area
expect safe-area-nan 2 "finite" "$binary" --headless --data-dir "$data" --safe-area nan,0,100,100 --seconds 1
expect dpi-nan 2 "--dpi" "$binary" --headless --data-dir "$data" --dpi nan --seconds 1
# A campaign needs a bot to play it and a policy it can read.
expect campaign-no-bot 2 "--campaign needs a --bot" "$binary" --headless --data-dir "$data" --campaign last=3
expect campaign-policy 2 "cannot read 'bonus=x9'" "$binary" --headless --data-dir "$data" --bot casual \
    --campaign last=3,bonus=x9

# A second game on a data directory in use says so and leaves it alone.
fresh shared
"$binary" --headless --data-dir "$data" --seconds 100000 >/dev/null 2>&1 &
first=$!
for _ in $(seq 1 100); do
    [ -e "$data/flagball.log" ] && break
    sleep 0.1
done
expect second-instance 2 "in use by another running game" "$binary" --headless --data-dir "$data" --seconds 1
kill "$first"
wait "$first" 2>/dev/null
# A lock's name taken by a folder or a link would let every game go on without a lock.
fresh lock-folder
mkdir "$data/flagball.lock"
expect lock-folder 2 "cannot be locked" "$binary" --headless --data-dir "$data" --seconds 1
fresh lock-link
ln -s "$scratch/a-file" "$data/flagball.lock"
expect lock-link 2 "is a link" "$binary" --headless --data-dir "$data" --seconds 1
fresh after-kill
"$binary" --headless --data-dir "$data" --seconds 100000 >/dev/null 2>&1 &
first=$!
sleep 0.5
kill -9 "$first"
wait "$first" 2>/dev/null
# A killed game leaves no lock behind.
expect after-kill 0 "" "$binary" --headless --data-dir "$data" --seconds 1

# Changes that never reach the disk make the run fail.
fresh unsaved
mkdir "$data/SaveFile.es3.tmp"
expect unsaved 1 "could not be saved" "$binary" --headless --data-dir "$data" --seconds 2

# Files the command line names are written beside themselves and moved into place: never through a
# link, never over anything but a regular file, never into a folder that is not there; a failure is
# exit 1. victim stands for whatever a planted link might point at.
outputs="$scratch/outputs"
mkdir -p "$outputs"
printf 'untouched' >"$outputs/victim"
# expect_output <name> <option> <path> <text>: the run exits 1 saying text, and the victim keeps its
# bytes.
expect_output() {
    name="$1"
    option="$2"
    path="$3"
    text="$4"
    fresh "$name"
    # A pipe opened for writing would block for ever; timeout turns a hang into a failure (exit 124).
    expect "$name" 1 "$text" timeout 20 "$binary" --headless --data-dir "$data" --seed 1 --seconds 1 "$option" "$path"
    if [ "$(cat "$outputs/victim")" != untouched ]; then
        echo "FAIL $name: the file a link pointed at was written" >&2
        failures=$((failures + 1))
        printf 'untouched' >"$outputs/victim"
    fi
}
# check <name> <test...>: counts a failure when the test does not hold.
check() {
    name="$1"
    shift
    if ! "$@"; then
        echo "FAIL $name: [ $* ] does not hold" >&2
        failures=$((failures + 1))
    fi
}
for option in --record --stats; do
    ln -sf "$outputs/victim" "$outputs/link$option"
    expect_output "link$option" "$option" "$outputs/link$option" "is a link"
    check "link$option" test -L "$outputs/link$option"
    mkfifo "$outputs/pipe$option"
    expect_output "pipe$option" "$option" "$outputs/pipe$option" "not a regular file"
    check "pipe$option" test -p "$outputs/pipe$option"
    expect_output "folder$option" "$option" "$outputs/missing/out" "does not exist"
    check "folder$option" test ! -e "$outputs/missing"
    # A link planted at the temp name is removed, not written through, and the output lands.
    ln -sf "$outputs/victim" "$outputs/fine$option.tmp"
    fresh "fine$option"
    expect "fine$option" 0 "" "$binary" --headless --data-dir "$data" --seed 1 --seconds 1 "$option" "$outputs/fine$option"
    check "fine$option" test -f "$outputs/fine$option" -a ! -L "$outputs/fine$option" -a ! -e "$outputs/fine$option.tmp"
    check "fine$option" test "$(cat "$outputs/victim")" = untouched
done

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "all cases passed"
