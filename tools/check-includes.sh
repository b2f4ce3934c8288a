#!/usr/bin/env bash
# Fails when an include runs against the layers: engine never includes platform or game, platform
# never includes game, and the battle includes neither the front end nor the cosmetics (what it needs
# of them is injected). Usage: tools/check-includes.sh [source root, default src]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="${1:-src}"

# folder whose files are checked | include prefix they must not use
rules=(
    "engine|platform/"
    "engine|game/"
    "platform|game/"
    "game/battle|game/frontend/"
    "game/battle|game/cosmetics/"
)

status=0
for rule in "${rules[@]}"; do
    folder="${rule%%|*}"
    banned="${rule#*|}"
    [[ -d "$root/$folder" ]] || continue
    while IFS= read -r hit; do
        echo "wrong-way include: $hit (files under $folder/ may not include $banned)" >&2
        status=1
    done < <(grep -rnE --include='*.hpp' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]$banned" "$root/$folder" || true)
done
if [[ $status -eq 0 ]]; then
    echo "includes follow the layers"
fi
exit $status
