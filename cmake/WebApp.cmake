# The browser build of the flagball target: the page, its script, the packaged assets and the files that
# make it installable go to FLAGBALL_WEB_SITE (build/web when built by scripts/build-web.sh).
set(FLAGBALL_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder the browser build is written to")
set(WEB_DIR ${CMAKE_SOURCE_DIR}/web)
set_target_properties(flagball PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FLAGBALL_WEB_SITE})

# The assets as the browser ships them (web/pack-assets.mjs): the flag styles worn only in a variant go
# to packs in the site folder, fetched when first shown; the rest becomes flagball.data, mounted at
# /assets. (SHELL: keeps CMake from folding repeated options into one.)
set(WEB_STAGE ${CMAKE_BINARY_DIR}/web-assets)
find_program(NODE_PROGRAM node REQUIRED)
add_custom_target(web_assets
  COMMAND ${NODE_PROGRAM} ${WEB_DIR}/pack-assets.mjs ${CMAKE_SOURCE_DIR}/assets ${WEB_STAGE} ${FLAGBALL_WEB_SITE}
  BYPRODUCTS ${WEB_STAGE}/assets.stamp
  VERBATIM)
add_dependencies(flagball web_assets)
set(WEB_PACKAGED "SHELL:--preload-file ${WEB_STAGE}/assets@/assets")

target_link_options(flagball PRIVATE
  ${WEB_PACKAGED}
  "SHELL:--pre-js ${WEB_DIR}/pre.js"
  "-lidbfs.js"
  "-sENVIRONMENT=web"
  "-sALLOW_MEMORY_GROWTH=1"
  "-sINITIAL_MEMORY=64MB"
  "$<$<BOOL:${FLAGBALL_JS_EXCEPTIONS}>:-sDISABLE_EXCEPTION_CATCHING=0>"
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  # SDL's audio resumes the browser's audio context on the first touch or key, and calls the mixer
  # through dynCall; both must be kept when the script is trimmed (the list is a file: its names
  # start with a dollar sign, which no generator passes through unharmed).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_DIR}/library-funcs.json")
# The link packages the staged assets and writes the page's files: a change to either links again.
file(GLOB WEB_SHELL_FILES CONFIGURE_DEPENDS ${WEB_DIR}/shell/*)
set_property(TARGET flagball APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/pre.js ${WEB_STAGE}/assets.stamp
             ${WEB_SHELL_FILES} ${WEB_DIR}/sw.js.in ${WEB_DIR}/precompress.mjs ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake)

# The page, manifest, icons and the service worker, whose cache is named after the build's files so a new
# build replaces the old one in players' browsers.
add_custom_command(TARGET flagball POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSITE=${FLAGBALL_WEB_SITE} -DWEB_DIR=${WEB_DIR}
          -DFLAGBALL_DEVELOPER=$<IF:$<CONFIG:Debug>,ON,OFF>
          -DICON=${CMAKE_SOURCE_DIR}/data/icons/flagball.svg -DNODE=${NODE_PROGRAM}
          -P ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
  VERBATIM)
