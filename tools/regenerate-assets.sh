#!/bin/sh
# Rebuilds every generated asset from the pinned packages in package-lock.json
# and the drawings in tools/art. Same inputs give byte-identical files.
# Needs node 20+, npm, rsvg-convert (librsvg2-bin) and the pinned fonts-dejavu-core, which both
# the drawings' texts and the game's own fonts come from (scripts/ensure-packages.sh test).
set -eu
tools="$(cd "$(dirname "$0")" && pwd)"
cd "$tools"
# tools/check-regenerate.sh runs this on a copy that shares the installed packages.
[ -n "${REGENERATE_SKIP_INSTALL:-}" ] || npm ci --no-audit --no-fund
node gen-stages.mjs   # the first 32 maps keep their early layout and are spread after it (stage-list.mjs)
node gen-balance.mjs
node gen-skins.mjs
node gen-ui.mjs
node gen-menu-map.mjs
node gen-sounds.mjs
sh copy-fonts.sh
node check-stages.mjs
