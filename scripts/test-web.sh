#!/usr/bin/env bash
# Builds the browser version and plays it in headless Chromium at a phone's size with touch
# (tests/web/browser-test.mjs), next to the native build in build/release, whose binary it compares
# store files with. Prints "N passed, N failed" and fails when any check failed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/build-web.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
node tests/web/browser-test.mjs build/web build/release/src/app/flagball build/release/web-output
