# Writes the browser build's page files next to flagball.js/.wasm/.data (run after every link).
#   cmake -DSITE=<folder> -DWEB_DIR=<repo>/web -DICON=<svg> -DNODE=<node> [-DFLAGBALL_DEVELOPER=ON] -P WebSite.cmake
file(COPY ${WEB_DIR}/shell/ DESTINATION ${SITE})
# Which options the page's address may give: every one in a developer (Debug) build, else a player's.
if(NOT FLAGBALL_DEVELOPER)
  set(FLAGBALL_DEVELOPER OFF)
endif()
configure_file(${WEB_DIR}/shell/options.js ${SITE}/options.js @ONLY)

set(hashes "")
foreach(f flagball.js flagball.wasm flagball.data index.html options.js manifest.webmanifest
          packs/Flags-pixel.data packs/Flags-vintage.data
          packs/stages.data packs/Sounds.data packs/Faces.data packs/Hats.data packs/Flags-ball.data
          fonts/NotoSansArabic-Regular.ttf
          fonts/NotoSansArabic-Bold.ttf
          fonts/NotoSansDevanagari-Regular.ttf
          fonts/NotoSansDevanagari-Bold.ttf
          fonts/NotoSansCJKjp-Regular.otf
          fonts/NotoSansCJKjp-Bold.otf
          fonts/NotoSansCJKkr-Regular.otf
          fonts/NotoSansCJKkr-Bold.otf
          fonts/NotoSansCJKsc-Regular.otf
          fonts/NotoSansCJKsc-Bold.otf)
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes ${h})
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 12 FLAGBALL_BUILD)
configure_file(${WEB_DIR}/sw.js.in ${SITE}/sw.js @ONLY)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
file(MAKE_DIRECTORY ${SITE}/icons)
foreach(size 192 512)
  if(NOT EXISTS ${SITE}/icons/icon-${size}.png OR ${ICON} IS_NEWER_THAN ${SITE}/icons/icon-${size}.png)
    execute_process(COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${SITE}/icons/icon-${size}.png ${ICON}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

# Every file that shrinks, compressed once at its strongest for the server to send (web/precompress.mjs).
execute_process(COMMAND ${NODE} ${WEB_DIR}/precompress.mjs ${SITE} COMMAND_ERROR_IS_FATAL ANY)
