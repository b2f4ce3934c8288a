#!/usr/bin/env bash
# Checks the shipped content: every stage file and balance record, that a few stages, the balance
# records and the menu map regenerate byte for byte, and the desktop metadata.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [[ -f tools/check-stages.mjs ]]; then
    node tools/check-stages.mjs
fi
if [[ -x tools/check-regenerate.sh ]]; then
    tools/check-regenerate.sh --quick
fi
if [[ -x tools/validate-desktop.sh ]]; then
    tools/validate-desktop.sh
fi
