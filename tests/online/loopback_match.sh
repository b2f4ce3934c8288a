#!/usr/bin/env bash
# A server and two headless clients on loopback play one whole match on a clock 50 times real time:
# both clients end at the server's frame in the server's state, and the server drops nothing.
#   loopback_match.sh SERVER CLIENT
set -euo pipefail
server="$1"
client="$2"
work=$(mktemp -d "${TMPDIR:-/tmp}/flagball-online.XXXXXX")
pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

"$server" --speed 50 --matches 1 > "$work/server.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
    port=$(sed -n 's/^Listening on port //p' "$work/server.log")
    [[ -n "$port" ]] && break
    sleep 0.05
done
[[ -n "$port" ]] || { echo "the server did not start"; cat "$work/server.log"; exit 1; }

"$client" --connect "127.0.0.1:$port" > "$work/a.log" 2>&1 &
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
echo "server: $over"
compared=$(sed -n 's/.*, \([0-9]*\) client hashes compared.*/\1/p' "$work/server.log")
[[ "${compared:-0}" -gt 0 ]] || { echo "no client hash was compared"; status=1; }
for c in a b; do
    line=$(grep '^Match over:' "$work/$c.log" || true)
    echo "client $c: $line"
    frame=$(sed -n 's/.*frame \([0-9]*\).*/\1/p' <<< "$over")
    state=$(sed -n 's/.*state \([0-9]*\).*/\1/p' <<< "$over")
    [[ "$line" == *"frame $frame,"*"state $state, as the server's"* ]] || status=1
done
grep -q 'Dropped input: 0 malformed, 0 for nodes not held, 0 too large, 0 over the rate; 0 divergences' \
    "$work/server.log" || { grep 'Dropped input' "$work/server.log"; status=1; }
[[ $status -eq 0 ]] && echo "loopback match passed"
exit $status
