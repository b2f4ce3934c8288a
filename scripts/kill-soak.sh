#!/usr/bin/env bash
# The kill soak with any number of kill points: a child process plays a scripted session that writes
# both stores and is killed with SIGKILL at random moments; after each kill both stores must load and
# hold only committed values, and no mark may stand without its data.
#   scripts/kill-soak.sh [N] [seed]    (N defaults to 1000)
# Prints "<n> passed, <n> failed"; exits 1 when any kill point failed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

points="${1:-1000}"
build=build/release
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake --preset release -DBUILD_TESTING=ON >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target kill_soak soak_player >/dev/null
exec "$build/tests/kill_soak" "$points" ${2:+"$2"}
