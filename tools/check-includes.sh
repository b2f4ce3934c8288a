#!/usr/bin/env bash
# Fails when an include runs against the layers. The layers are ordered engine < platform < game < app,
# and inside the engine and inside the game the folders are in a total order as well: a file may
# include its own folder and the folders below it, never one above. What a lower folder needs of a
# higher one is handed in (GameManager::Setup, BattleHooks, filled in by game/scenes). A folder that is
# in no order fails too, so a new folder is placed on purpose. Each test folder must mirror a source
# folder. Usage: tools/check-includes.sh [source root, default src] [test root, default tests]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="${1:-src}"
tests="${2:-tests}"

# Bottom first.
layers=(engine platform game online server app)
engine_order=(core physics storage audio render ui animation scenario runtime)
game_order=(containers progress ui analytics ads economy battle cosmetics frontend console scenes)

status=0
fail() {
    echo "$1" >&2
    status=1
}

# rank NAME LIST...: the position of NAME in LIST, or nothing.
rank() {
    local name="$1" i=0
    shift
    for entry in "$@"; do
        [[ "$entry" == "$name" ]] && echo "$i" && return
        i=$((i + 1))
    done
}

# check_order LAYER ORDER...: every include of LAYER/<folder>/ from LAYER/<folder>/ points down or level.
check_order() {
    local layer="$1"
    shift
    local order=("$@")
    [[ -d "$root/$layer" ]] || return 0
    for dir in "$root/$layer"/*/; do
        local folder
        folder="$(basename "$dir")"
        [[ -n "$(rank "$folder" "${order[@]}")" ]] ||
            fail "unplaced folder: $layer/$folder/ is in no order of tools/check-includes.sh"
    done
    while IFS= read -r hit; do
        local file="${hit%%:*}" rest="${hit#*:}"
        local line="${rest%%:*}" text="${rest#*:}"
        local from="${file#"$root/$layer/"}"
        from="${from%%/*}"
        local to="${text#*\"$layer/}"
        to="${to%%/*}"
        [[ "$from" == "$to" ]] && continue
        local fromRank toRank
        fromRank="$(rank "$from" "${order[@]}")"
        toRank="$(rank "$to" "${order[@]}")"
        [[ -n "$fromRank" && -n "$toRank" ]] || continue # reported above, or a file at the layer's root
        if ((toRank > fromRank)); then
            fail "wrong-way include: $file:$line:$text ($layer/$from/ sits below $layer/$to/)"
        fi
    done < <(grep -rnE --include='*.hpp' --include='*.cpp' \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$layer/[^/\"]+/" "$root/$layer" || true)
}

# The layers.
for ((i = 0; i < ${#layers[@]}; i++)); do
    [[ -d "$root/${layers[i]}" ]] || continue
    for ((j = i + 1; j < ${#layers[@]}; j++)); do
        while IFS= read -r hit; do
            fail "wrong-way include: $hit (${layers[i]}/ may not include ${layers[j]}/)"
        done < <(grep -rnE --include='*.hpp' --include='*.cpp' \
            "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]${layers[j]}/" "$root/${layers[i]}" || true)
    done
done

check_order engine "${engine_order[@]}"
check_order game "${game_order[@]}"

# tests/ mirrors src/: every folder of a layer's tests is a folder of that layer.
for layer in "${layers[@]}"; do
    [[ -d "$tests/$layer" && -d "$root/$layer" ]] || continue
    while IFS= read -r dir; do
        rel="${dir#"$tests/"}"
        [[ -d "$root/$rel" ]] || fail "unmirrored test folder: $dir/ has no $root/$rel/"
    done < <(find "$tests/$layer" -mindepth 1 -type d | sort)
done

if [[ $status -eq 0 ]]; then
    echo "includes follow the layers"
fi
exit $status
