#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, when they are missing.
#   scripts/ensure-packages.sh [play|test|web]
set -euo pipefail

build_pkgs=(cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
            nlohmann-json3-dev libfribidi-dev libboost-dev libhiredis-dev libssl-dev)
# The asset pipeline (tools/regenerate-assets.sh) needs node, rsvg-convert, the WebP and Ogg Vorbis
# encoders and the font package; the game itself ships its fonts in assets/ (and reads WebP and Ogg
# Vorbis through Debian's SDL2_image and SDL2_mixer, which bring libwebp and libvorbis along). The
# full-screen window test needs a window manager that honours F11 (evilwm) and xwd (x11-apps) to take a
# picture of the whole X screen. The online tests start a redis-server of their own and make a
# certificate with openssl.
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xauth
           desktop-file-utils appstream nodejs librsvg2-bin webp vorbis-tools python3 python3-matplotlib python3-fonttools gettext fonts-dejavu-core xdotool
           evilwm x11-apps redis-server openssl)
# The browser build: the compiler, the tools that fetch and unpack Debian's source packages, the icon
# renderer, the WebP encoder (the pictures travel as lossless WebP: web/pack-assets.mjs), and the browser
# its test drives.
web_pkgs=(emscripten binaryen dpkg-dev ninja-build librsvg2-bin nodejs chromium webp)

pkgs=("${build_pkgs[@]}")
case "${1:-play}" in
test) pkgs+=("${test_pkgs[@]}" "${web_pkgs[@]}") ;;
web) pkgs+=("${web_pkgs[@]}") ;;
esac
# npm comes with some builds of node and is a package of its own with Debian's.
if [[ "${1:-play}" != "play" ]] && ! command -v npm >/dev/null; then
    pkgs+=(npm)
fi

missing=()
for p in "${pkgs[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
