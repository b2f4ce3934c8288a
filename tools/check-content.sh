#!/usr/bin/env bash
# Checks the shipped content: every stage file and balance record, and the desktop metadata.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [[ -f tools/check-stages.mjs ]]; then
    node tools/check-stages.mjs
fi
if [[ -x tools/validate-desktop.sh ]]; then
    tools/validate-desktop.sh
fi
