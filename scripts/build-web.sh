#!/usr/bin/env bash
# Builds the browser version of the game into build/web/: index.html, flagball.js, flagball.wasm,
# flagball.data (the assets), the web manifest, icons and the service worker. Installs what it needs
# (emscripten, Chromium for the browser test) and builds the libraries once into a cache outside the
# checkout (scripts/web/build-libs.sh).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/ensure-packages.sh web
prefix="$(scripts/web/build-libs.sh)"

# emscripten's JavaScript passes need Debian's node modules, which a node from elsewhere does not search.
export NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}"
jobs="$(( $(nproc) < 8 ? $(nproc) : 8 ))"
# CMake keeps the library folders it found: a new set of libraries (a new cache entry) starts it over.
if [[ "$(cat build/web-cmake/libraries 2>/dev/null)" != "$prefix" ]]; then
    rm -rf build/web-cmake
    mkdir -p build/web-cmake
    echo "$prefix" >build/web-cmake/libraries
fi
emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DBUILD_TESTING=OFF -DFLAGBALL_BENCH=OFF -DFLAGBALL_WERROR=ON \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
    -DFLAGBALL_WEB_SITE="$PWD/build/web" >/dev/null
cmake --build build/web-cmake --target flagball -j"$jobs"
python3 scripts/web/check-tail-calls.py build/web/flagball.wasm
echo "Browser build: $PWD/build/web/index.html"
