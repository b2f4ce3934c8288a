# The browser build (emscripten). The game reads its assets from the packaged /assets folder; the C++
# library of this compiler lacks a few C++20 pieces, which web/compat/std supplies. Routines hand over
# to each other by tail calls, and the game's loaders catch exceptions, so both are switched on.
set(FLAGBALL_ASSET_DIR "/assets")
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat/std)
# Exceptions are the browser's own (WebAssembly exception handling) unless FLAGBALL_JS_EXCEPTIONS asks
# for emscripten's older scheme, which routes every call that may throw through JavaScript.
option(FLAGBALL_JS_EXCEPTIONS "Browser build: exceptions through JavaScript rather than WebAssembly's own" OFF)
if(FLAGBALL_JS_EXCEPTIONS)
  set(FLAGBALL_EXCEPTIONS -fexceptions)
else()
  set(FLAGBALL_EXCEPTIONS -fwasm-exceptions)
endif()
add_compile_options(-mtail-call ${FLAGBALL_EXCEPTIONS})
# Only the calls that must be tail calls (a routine handing over to the next) are made so. This
# compiler's own tail calls could pass a pointer to a copy of an argument that sat in the frame they had
# just given up: the callee's frame then overwrote the argument (a rewarded ad crashed the page on the
# copied request's count). scripts/web/check-tail-calls.py refuses a build that does it again.
add_compile_options(-fno-optimize-sibling-calls)
# The native build's compiler has no unused-private-field check; here it stays a warning so that a field
# only the other compiler accepts quietly does not stop the browser build.
add_compile_options(-Wno-error=unused-private-field)
add_link_options(-mtail-call ${FLAGBALL_EXCEPTIONS})

# SDL2_image decodes PNG with its built-in decoder here, yet its package file still asks for libpng.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()

# Only the static libraries are built for the browser; they take the names the native packages use.
foreach(lib SDL2 SDL2_ttf SDL2_mixer SDL2_image)
  find_package(${lib} REQUIRED)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()
