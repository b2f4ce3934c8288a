#!/usr/bin/env bash
# A server and two headless clients on loopback play one whole match on a clock 50 times real time:
# both clients end at the server's frame in the server's state, the server drops nothing, and the
# replay a client saved plays back offline to the same end.
# With --lossy the clients reach the server through tests/online/lossy_proxy.py (150 ms +- 50 ms each
# way, 2 % of the traffic waiting for a retransmission), on a clock 10 times real time.
#   loopback_match.sh SERVER CLIENT [--lossy]
set -euo pipefail
server="$1"
client="$2"
lossy="${3:-}"
speed=50
[[ "$lossy" == --lossy ]] && speed=10
# By hand, FLAGBALL_ONLINE_SPEED=1 plays in real time: the stall and delay figures are then real ones.
speed="${FLAGBALL_ONLINE_SPEED:-$speed}"
work=$(mktemp -d "${TMPDIR:-/tmp}/flagball-online.XXXXXX")
pid=""
proxy=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; [[ -n "$proxy" ]] && kill "$proxy" 2>/dev/null; rm -rf "$work"' EXIT

"$server" --speed "$speed" --matches 1 > "$work/server.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
    port=$(sed -n 's/^Listening on port //p' "$work/server.log" 2>/dev/null || true)
    [[ -n "$port" ]] && break
    sleep 0.05
done
[[ -n "$port" ]] || { echo "the server did not start"; cat "$work/server.log"; exit 1; }
if [[ "$lossy" == --lossy ]]; then
    python3 "$(dirname "$0")/lossy_proxy.py" "$port" 150 50 0.02 > "$work/proxy.log" 2>&1 &
    proxy=$!
    port=""
    for _ in $(seq 100); do
        port=$(sed -n 's/^Proxy on port //p' "$work/proxy.log" 2>/dev/null || true)
        [[ -n "$port" ]] && break
        sleep 0.05
    done
    [[ -n "$port" ]] || { echo "the proxy did not start"; cat "$work/proxy.log"; exit 1; }
fi

"$client" --connect "127.0.0.1:$port" --record "$work/a.rep" > "$work/a.log" 2>&1 &
a=$!
"$client" --connect "127.0.0.1:$port" > "$work/b.log" 2>&1 &
b=$!
status=0
wait "$a" || status=1
wait "$b" || status=1
wait "$pid" || status=1
pid=""

over=$(grep -o 'Match 1 over: frame [0-9]*, winner [-0-9]*, state [0-9]*' "$work/server.log" || true)
[[ -n "$over" ]] || { echo "the server saw no end"; tail -5 "$work/server.log"; exit 1; }
echo "server: $over ($(grep -o 'input delay [0-9]* frames ([0-9]* ms)' "$work/server.log"))"
compared=$(sed -n 's/.*, \([0-9]*\) client hashes compared.*/\1/p' "$work/server.log")
[[ "${compared:-0}" -gt 0 ]] || { echo "no client hash was compared"; status=1; }
for c in a b; do
    line=$(grep '^Match over:' "$work/$c.log" || true)
    echo "client $c: $line; $(grep '^Worst stall' "$work/$c.log" || true)"
    frame=$(sed -n 's/.*frame \([0-9]*\).*/\1/p' <<< "$over")
    state=$(sed -n 's/.*state \([0-9]*\).*/\1/p' <<< "$over")
    [[ "$line" == *"frame $frame,"*"state $state, as the server's"* ]] || status=1
done
# Honest clients send nothing malformed, too large or too fast, and never diverge. A send for a node
# that changed hands between the tap and its frame is dropped as not held, as it should be: on a loaded
# machine that can happen, so it is not counted against them.
grep -Eq 'Dropped input: 0 malformed, [0-9]+ for nodes not held, 0 too large, 0 over the rate; 0 divergences' \
    "$work/server.log" || { grep 'Dropped input' "$work/server.log"; status=1; }
# The match played back offline from the replay client a saved ends in the same state.
replayed=$("$client" --headless --replay "$work/a.rep" 2>&1) || status=1
echo "offline: $(tail -1 <<< "$replayed")"
[[ "$replayed" == *"Replay matched: frame $frame, state $state"* ]] || status=1
[[ $status -eq 0 ]] && echo "loopback match passed"
exit $status
