#!/usr/bin/env bash
# Builds the benchmarks and runs them all under a virtual display, printing one table: each figure, the
# reference measured beside it in the same run, their ratio and the budget for the ratio.
#   scripts/bench.sh           the whole table (about two and a half minutes, and the browser rows)
#   scripts/bench.sh --no-browser   the table without the browser rows (--no-online: without the online
#                              load test's, which takes a few minutes: scripts/online-load.py)
#   scripts/bench.sh --check   only the battle on the biggest stage with the casual bot (a few seconds);
#                              fails above its limit (see CHECK_LIMIT in bench.py)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/ensure-packages.sh test
cmake --preset release -DBUILD_TESTING=ON -DFLAGBALL_BENCH=ON >/dev/null
cmake --build --preset release -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target flagball battle_bench render_bench engine_bench bare_sdl flagball-server online_load >/dev/null
# The browser rows play the browser build in headless Chromium (--no-browser leaves them out).
if [[ " $* " != *" --check "* && " $* " != *" --no-browser "* ]]; then
    scripts/build-web.sh >/dev/null
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
# Tall enough for a 1080 x 1920 window.
exec xvfb-run -a -s "-screen 0 1200x2100x24" python3 scripts/bench.py build/release "$@"
