#!/usr/bin/env bash
# Checks that the generators reproduce the shipped assets byte for byte: copies tools/, assets/ and
# data/ as they stand in the work tree into a temporary folder, regenerates there and lists every file
# that comes out different, new or missing. Without an argument it runs tools/regenerate-assets.sh
# (minutes); `--quick` rebuilds only a few stages (an early spread one, the hand-placed one, a late one),
# the balance records and the menu map, in seconds. Needs tools/node_modules (installed from the lock
# file when missing).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
quick=0
[[ "${1:-}" == "--quick" ]] && quick=1
[[ -d "$root/tools/node_modules" ]] || (cd "$root/tools" && npm ci --no-audit --no-fund >/dev/null)
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
(cd "$root" && git ls-files -z -- tools assets data | xargs -0 cp --parents -t "$tmp")
ln -s "$root/tools/node_modules" "$tmp/tools/node_modules"
git -C "$tmp" init -q
git -C "$tmp" add -A
git -C "$tmp" -c user.name=check -c user.email=check@localhost commit -qm shipped
if ((quick)); then
    (cd "$tmp/tools" &&
        for stage in 0 6 25 32; do node gen-stages.mjs "$stage" >/dev/null; done &&
        node gen-balance.mjs >/dev/null && node gen-menu-map.mjs >/dev/null)
else
    REGENERATE_SKIP_INSTALL=1 sh "$tmp/tools/regenerate-assets.sh" >/dev/null
fi
changed="$(git -C "$tmp" status --porcelain --untracked-files=all)"
if [[ -n "$changed" ]]; then
    echo "regenerated assets differ from the shipped ones (M changed, ?? new, D missing):"
    echo "$changed"
    exit 1
fi
echo "regenerated assets match the shipped ones$( ((quick)) && echo ' (quick: stages 0, 6, 25, 32, balance, menu map)')"
