#!/usr/bin/env bash
# Plays every shipped level with each player bot over several seeds, headless and in parallel, and
# prints wins, losses and the median battle length per level and bot. Exits 1 unless the greedy bot
# wins more battles than the idle one on every level.
#   scripts/bot-table.sh [--seeds N] [--levels FIRST-LAST] [--bots "idle greedy cautious"] [--binary PATH]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seeds=5
bots="idle greedy cautious"
binary=build/release/src/app/flagball
levels=""
while [[ $# -gt 0 ]]; do
    case "$1" in
    --seeds) seeds="$2"; shift 2 ;;
    --levels) levels="$2"; shift 2 ;;
    --bots) bots="$2"; shift 2 ;;
    --binary) binary="$2"; shift 2 ;;
    *) echo "usage: $0 [--seeds N] [--levels FIRST-LAST] [--bots \"idle greedy\"] [--binary PATH]" >&2; exit 2 ;;
    esac
done
if [[ -z "$levels" ]]; then
    levels="1-$(find assets/stages -name '*.json' | wc -l)"
fi
first="${levels%-*}"
last="${levels#*-}"
if [[ ! -x "$binary" ]]; then
    echo "no game binary at $binary (build it first: ./run-tests, or cmake --build --preset release)" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/flagball-bots.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Each run plays one battle of its level, chosen on the command line (no store is written first). A
# battle that lasts 20 minutes of game time counts as unfinished.
printf 'wait-log "Bot " 1200\nquit\n' > "$work/battle.scn"

run_one() { # bot level seed -> "bot level seed won|lost|unfinished seconds"
    local bot="$1" level="$2" seed="$3" data line
    data=$(mktemp -d "$work/data.XXXXXX")
    line=$("$binary" --headless --data-dir "$data" --seed "$seed" --bot "$bot" --scene Gameplay \
        --level "$level" --script "$work/battle.scn" 2>&1 | grep -o "Bot $bot: level [0-9]* \(won\|lost\) after [0-9.]* s" || true)
    rm -rf "$data"
    if [[ -z "$line" ]]; then
        echo "$bot $level $seed unfinished 1200"
    else
        read -r _ _ _ _ outcome _ seconds _ <<< "$line"
        echo "$bot $level $seed $outcome $seconds"
    fi
}
export -f run_one
export binary work

for bot in $bots; do
    for level in $(seq "$first" "$last"); do
        for seed in $(seq 1 "$seeds"); do
            echo "$bot $level $seed"
        done
    done
done | xargs -P "$(nproc)" -L 1 bash -c 'run_one "$@"' _ > "$work/results"

awk -v bots="$bots" -v first="$first" -v last="$last" '
function median(list,    n, a, i, j, t) {
    n = split(list, a, " ")
    if (n == 0) return "-"
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j > 0 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return (n % 2) ? a[(n + 1) / 2] : sprintf("%.1f", (a[n / 2] + a[n / 2 + 1]) / 2)
}
{ key = $1 SUBSEP $2; if ($4 == "won") won[key]++; else if ($4 == "lost") lost[key]++; else open[key]++
  if ($4 != "unfinished") len[key] = len[key] " " $5 }
END {
    nb = split(bots, b, " ")
    printf "%-6s", "level"
    for (i = 1; i <= nb; i++) printf " | %-22s", b[i] " won/lost/open median"
    printf "\n"
    bad = 0
    for (l = first; l <= last; l++) {
        printf "%-6d", l
        for (i = 1; i <= nb; i++) {
            k = b[i] SUBSEP l
            printf " | %3d/%3d/%3d %8s s", won[k] + 0, lost[k] + 0, open[k] + 0, median(substr(len[k], 2))
        }
        printf "\n"
        if ((won["greedy" SUBSEP l] + 0) <= (won["idle" SUBSEP l] + 0) && index(" " bots " ", " greedy ") && index(" " bots " ", " idle ")) {
            printf "level %d: greedy does not beat idle\n", l > "/dev/stderr"; bad = 1
        }
    }
    exit bad
}' "$work/results"
