#!/usr/bin/env bash
# Builds the libraries the browser version links (SDL2, SDL2_ttf with FreeType and HarfBuzz, FriBidi,
# SDL2_image with libwebp, SDL2_mixer with the Ogg Vorbis decoder of its own source, nlohmann-json)
# from Debian's own source
# packages, at the versions the native build uses, into a cache outside the checkout. The cache is keyed
# by those versions, the compiler's version and this script, so a warm cache costs nothing and any
# change rebuilds from scratch.
#   scripts/web/build-libs.sh            prints the prefix the libraries are installed under
#   scripts/web/build-libs.sh --key      prints the cache key only (nothing is built)
set -Eeuo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# binary package the native build uses | configure options
libs=(libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libfreetype-dev
      nlohmann-json3-dev libwebp-dev libharfbuzz-dev libfribidi-dev)

source_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }

key_text() {
    dpkg-query -W -f='emscripten=${Version}\n' emscripten
    for lib in "${libs[@]}"; do
        source_of "$lib"
        echo
    done
    sha256sum "${BASH_SOURCE[0]}" | cut -d' ' -f1
}
key="$(key_text | sha256sum | cut -c1-16)"
if [[ "${1:-}" == "--key" ]]; then
    echo "$key"
    exit 0
fi

cache_root="${FLAGBALL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/flagball-web}"
cache="$cache_root/$key"
prefix="$cache/prefix"
if [[ -f "$cache/done" ]]; then
    echo "$prefix"
    exit 0
fi

# Builds go to a scratch folder that replaces the cache entry only once every library is in, so an
# interrupted build never leaves a half-filled cache that looks warm.
mkdir -p "$cache_root"
work="$(mktemp -d "$cache_root/.build-XXXXXX")"
trap 'rm -rf "$work"' EXIT
src="$work/src"
stage="$work/entry"
mkdir -p "$src" "$stage/prefix"
log="$work/build.log"
# At most eight compilers at once: the machine is shared.
jobs="$(( $(nproc) < 8 ? $(nproc) : 8 ))"
# emscripten's JavaScript passes need Debian's node modules (acorn), which a node from elsewhere
# does not search by itself.
export NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}"

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi

# Source packages come from the same archive the binary packages come from: the deb entries of the
# machine's apt sources, repeated as deb-src entries.
ensure_deb_src() {
    local list=/etc/apt/sources.list.d/flagball-deb-src.sources
    if [[ -f "$list" ]] || apt-get source --print-uris "$(source_of libsdl2-dev)" >/dev/null 2>&1; then
        return
    fi
    local tmp
    tmp="$(mktemp)"
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$f" && "$f" != "$list" ]] || continue
        sed -e 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp"
        echo >>"$tmp"
    done
    if [[ -f /etc/apt/sources.list ]]; then
        grep -E '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' \
            >"${tmp}.list" || true
        if [[ -s "${tmp}.list" ]]; then
            "${sudo_cmd[@]}" install -m 644 "${tmp}.list" /etc/apt/sources.list.d/flagball-deb-src.list
        fi
        rm -f "${tmp}.list"
    fi
    if [[ -s "$tmp" ]]; then
        "${sudo_cmd[@]}" install -m 644 "$tmp" "$list"
    fi
    rm -f "$tmp"
    "${sudo_cmd[@]}" apt-get update -qq
}

fetch() {
    local lib="$1" pinned dir
    pinned="$(source_of "$lib")" # source=version
    (cd "$src" && apt-get source -qq --download-only "$pinned" >>"$log" 2>&1)
    dir="$src/${pinned%%=*}"
    (cd "$src" && dpkg-source --no-check -x "${pinned%%=*}_${pinned#*=}".dsc "$dir" >>"$log" 2>&1 ||
        dpkg-source --no-check -x "$(ls "${pinned%%=*}"_*.dsc | head -1)" "$dir" >>"$log" 2>&1)
    echo "$dir"
}

# Configure checks that run a program run it under node: without the threads flag emcmake would add,
# which newer node refuses, and without node's own fetch, which shadows the one the program brings.
cmake_lib() {
    local name="$1" dir="$2"
    shift 2
    echo "  $name" >&2
    emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$stage/prefix" -DCMAKE_PREFIX_PATH="$stage/prefix" \
        -DCMAKE_FIND_ROOT_PATH="$stage/prefix" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" "$@" >>"$log" 2>&1
    cmake --build "$work/build-$name" -j"$jobs" >>"$log" 2>&1
    cmake --install "$work/build-$name" >>"$log" 2>&1
}

# FriBidi's sources come with their Unicode tables generated; only its configuration header is
# written here, and the library is compiled file by file (its own builds need meson or autotools).
fribidi_lib() {
    local dir="$1" version out="$work/build-fribidi"
    echo "  fribidi" >&2
    version="$(sed -n "s/^project('fribidi', 'c', version: '\([0-9.]*\)'.*/\1/p" "$dir/meson.build")"
    mkdir -p "$out" "$stage/prefix/include/fribidi" "$stage/prefix/lib/pkgconfig"
    sed -e "s/@configure_input@/written by build-libs.sh/" -e "s/@PACKAGE@/fribidi/" \
        -e "s/@PACKAGE_NAME@/GNU FriBidi/" -e "s/@PACKAGE_BUGREPORT@//" -e "s/@FRIBIDI_VERSION@/$version/" \
        -e "s/@FRIBIDI_MAJOR_VERSION@/${version%%.*}/" \
        -e "s/@FRIBIDI_MINOR_VERSION@/$(echo "$version" | cut -d. -f2)/" \
        -e "s/@FRIBIDI_MICRO_VERSION@/${version##*.}/" \
        -e "s/@FRIBIDI_INTERFACE_VERSION@/$(sed -n 's/^interface_version = //p' "$dir/meson.build")/" \
        -e "s/@SIZEOF_INT@/4/" -e "s/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@/#undef FRIBIDI_BUILT_WITH_MSVC/" \
        "$dir/lib/fribidi-config.h.in" >"$out/fribidi-config.h"
    printf '#define HAVE_STDLIB_H 1\n#define HAVE_STRING_H 1\n#define HAVE_STRINGIZE 1\n#define HAVE_MEMSET 1\n#define HAVE_MEMMOVE 1\n' \
        >"$out/config.h"
    local objects=() f
    for f in $(sed -n "/^fribidi_sources = \[/,/^]/s/^ *'\(.*\.c\)',\?\$/\1/p" "$dir/lib/meson.build"); do
        emcc -O2 -DHAVE_CONFIG_H -I"$out" -I"$dir/lib" -c "$dir/lib/$f" -o "$out/${f%.c}.o" >>"$log" 2>&1
        objects+=("$out/${f%.c}.o")
    done
    emar rcs "$stage/prefix/lib/libfribidi.a" "${objects[@]}" >>"$log" 2>&1
    for f in $(sed -n "/^fribidi_headers = files(/,/^)/s/^ *'\(.*\.h\)',\?\$/\1/p" "$dir/lib/meson.build"); do
        cp "$dir/lib/$f" "$stage/prefix/include/fribidi/"
    done
    cp "$out/fribidi-config.h" "$dir/lib/fribidi-unicode-version.h" "$stage/prefix/include/fribidi/"
    # The prefix is written relative to the file, as the cache entry moves once built.
    cat >"$stage/prefix/lib/pkgconfig/fribidi.pc" <<EOF
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: GNU FriBidi
Description: Unicode Bidirectional Algorithm Library
Version: $version
Libs: -L\${libdir} -lfribidi
Cflags: -I\${includedir}/fribidi
EOF
}

build_all() {
    ensure_deb_src
    echo "Building the browser libraries into $cache (first time only)" >&2
    local sdl ttf image mixer freetype json webp harfbuzz fribidi
    sdl="$(fetch libsdl2-dev)"
    ttf="$(fetch libsdl2-ttf-dev)"
    image="$(fetch libsdl2-image-dev)"
    mixer="$(fetch libsdl2-mixer-dev)"
    freetype="$(fetch libfreetype-dev)"
    json="$(fetch nlohmann-json3-dev)"
    webp="$(fetch libwebp-dev)"
    harfbuzz="$(fetch libharfbuzz-dev)"
    fribidi="$(fetch libfribidi-dev)"
    cmake_lib nlohmann-json "$json" -DJSON_BuildTests=OFF -DJSON_Install=ON
    # Only the drivers of the faces the game ships (TrueType and CFF outlines in SFNT files), the
    # auto-hinter for faces without hints and the anti-aliasing renderer; the other font formats and
    # renderers stay out of the download.
    cat >"$freetype/include/freetype/config/ftmodule.h" <<'EOF_MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
EOF_MODULES
    cmake_lib freetype "$freetype" -DCMAKE_C_FLAGS=-Os -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    cmake_lib sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
        -DSDL_THREADS=OFF
    # Only the decoder is used; no tools, no threads (the browser build has none).
    cmake_lib webp "$webp" -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
        -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
        -DWEBP_BUILD_LIBWEBPMUX=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_USE_THREAD=OFF
    # The shaper, with FreeType's font functions (SDL2_ttf shapes through them); no subsetter, no
    # tools. FreeType goes without it (only its auto-hinter would use it).
    # Text is shaped from FreeType's outlines and metrics: HarfBuzz's own readers of colour, bitmap, CFF,
    # math, vertical and variable fonts, Apple's layout tables and its debugging aids are left out.
    cmake_lib harfbuzz "$harfbuzz" -DCMAKE_CXX_FLAGS="-Os -DHB_NO_AAT -DHB_NO_BITMAP -DHB_NO_COLOR \
-DHB_NO_OT_FONT_CFF -DHB_NO_MATH -DHB_NO_META -DHB_NO_VERTICAL -DHB_NO_VAR -DHB_NO_STYLE -DHB_NO_DRAW \
-DHB_NO_BUFFER_SERIALIZE -DHB_NO_BUFFER_MESSAGE -DHB_NO_BUFFER_VERIFY -DHB_NO_FACE_COLLECT_UNICODES \
-DHB_NO_LAYOUT_COLLECT_GLYPHS -DHB_NO_OT_FONT_GLYPH_NAMES -DHB_NO_MMAP -DHB_NO_OPEN -DHB_NO_GETENV" \
        -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
        -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF
    fribidi_lib "$fribidi"
    cmake_lib sdl2-ttf "$ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
    cmake_lib sdl2-image "$image" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
        -DSDL2IMAGE_WEBP=ON -DSDL2IMAGE_WEBP_SHARED=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON \
        -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
        -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
        -DSDL2IMAGE_XV=OFF
    cmake_lib sdl2-mixer "$mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
}

failed() {
    echo "build-libs: a library failed to build; the last lines of $log:" >&2
    tail -40 "$log" >&2
    rm -rf "$work"
}
trap failed ERR
build_all
trap - ERR
# Package files that name the scratch folder (HarfBuzz's names FreeType's library by its full path)
# name the cache entry instead.
grep -rlF "$stage" "$stage/prefix" --include='*.cmake' --include='*.pc' | while read -r f; do
    sed -i "s|$stage|$cache|g" "$f"
done
touch "$stage/done"
rm -rf "$cache"
mv "$stage" "$cache"
echo "$prefix"
