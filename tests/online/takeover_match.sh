#!/usr/bin/env bash
# Two server processes share a Redis of the test's own (a unix socket in a temporary folder); two
# headless clients join the quick match on the first, which is killed with SIGKILL mid-match. The second
# process takes the match over from its input log in Redis, the clients come back to it and play on, and
# the match ends in one state on the clients and the second process; a client's replay plays back
# offline to it. Prints how long the players waited (real time from the lost connection to playing on).
#   takeover_match.sh SERVER CLIENT
set -euo pipefail
server="$1"
client="$2"
# By hand, FLAGBALL_ONLINE_SPEED=1 plays in real time.
speed="${FLAGBALL_ONLINE_SPEED:-5}"
command -v redis-server >/dev/null || { echo "redis-server is not installed (scripts/ensure-packages.sh test)"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/flagball-takeover.XXXXXX")
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

redis-server --port 0 --unixsocket "$work/redis.sock" --save "" --appendonly no --dir "$work" \
    > "$work/redis.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [[ -S "$work/redis.sock" ]] && break
    sleep 0.05
done
[[ -S "$work/redis.sock" ]] || { echo "redis-server did not start"; cat "$work/redis.log"; exit 1; }

# Starts a server process; sets port and pid.
start_server() { # name, extra options
    "$server" --speed "$speed" --redis "unix:$work/redis.sock" --data-dir "$work/$1" "${@:2}" > "$work/$1.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    port=""
    for _ in $(seq 200); do
        port=$(sed -n 's/^Listening on port //p' "$work/$1.log" 2>/dev/null || true)
        [[ -n "$port" ]] && break
        sleep 0.05
    done
    [[ -n "$port" ]] || { echo "server $1 did not start"; cat "$work/$1.log"; exit 1; }
}
start_server first
first=$port first_pid=$pid
start_server second --matches 1
second=$port second_pid=$pid

"$client" --connect "127.0.0.1:$first,127.0.0.1:$second" --record "$work/a.rep" > "$work/a.log" 2>&1 &
a=$!
"$client" --connect "127.0.0.1:$first,127.0.0.1:$second" > "$work/b.log" 2>&1 &
b=$!
for _ in $(seq 200); do
    grep -q 'Match 1 started' "$work/first.log" && break
    sleep 0.05
done
grep -q 'Match 1 started' "$work/first.log" || { echo "the first server started no match"; tail "$work/first.log"; exit 1; }
# A few game seconds in, the first process dies.
sleep "$(python3 -c "print(4 / $speed)")"
kill -KILL "$first_pid"
wait "$first_pid" 2>/dev/null || true
status=0
wait "$a" || status=1
wait "$b" || status=1
wait "$second_pid" || status=1

grep -o 'Match 1 taken over at frame [0-9]*' "$work/second.log" || { echo "the second process took nothing over"; status=1; }
over=$(grep -o 'Match 1 over: frame [0-9]*, winner [-0-9]*, state [0-9]*' "$work/second.log" || true)
[[ -n "$over" ]] || { echo "the second process saw no end"; tail -5 "$work/second.log"; exit 1; }
echo "second process: $over"
frame=$(sed -n 's/.*frame \([0-9]*\).*/\1/p' <<< "$over")
state=$(sed -n 's/.*state \([0-9]*\).*/\1/p' <<< "$over")
for c in a b; do
    line=$(grep '^Match over:' "$work/$c.log" || true)
    echo "client $c: $line; $(grep '^Caught up' "$work/$c.log" || echo 'never caught up')"
    [[ "$line" == *"frame $frame,"*"state $state, as the server's"* ]] || status=1
    grep -q '^Caught up' "$work/$c.log" || status=1
done
replayed=$("$client" --headless --replay "$work/a.rep" 2>&1) || status=1
echo "offline: $(tail -1 <<< "$replayed")"
[[ "$replayed" == *"Replay matched: frame $frame, state $state"* ]] || status=1
[[ $status -eq 0 ]] && echo "takeover match passed"
exit $status
