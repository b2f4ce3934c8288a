#!/bin/sh
# Rebuilds every generated asset from the pinned packages in package-lock.json
# and the drawings in tools/art. Same inputs give byte-identical files.
# Needs node 20+, npm and rsvg-convert (librsvg2-bin).
set -eu
tools="$(cd "$(dirname "$0")" && pwd)"
cd "$tools"
npm ci --no-audit --no-fund
node gen-stages.mjs
node gen-balance.mjs
node gen-skins.mjs
node gen-ui.mjs
node gen-sounds.mjs
node check-stages.mjs
