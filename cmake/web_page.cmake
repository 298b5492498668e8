# mirage_web_page(<target>): links the game as a web page into MIRAGE_WEB_SITE: the module
# (<target>.js and .wasm), the data folder and the fonts packed into <target>.data, the page's
# own files from web/ and files.json with the sizes the loading screen counts against.
set(MIRAGE_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder the browser build's page is written to")
set(MIRAGE_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH "The game's font (fonts-dejavu-core)")
set(MIRAGE_WEB_HANGUL_FONT "/usr/share/fonts/truetype/nanum/NanumGothic.ttf" CACHE FILEPATH
    "The game's font for Hangul (fonts-nanum)")

function(mirage_web_page target)
  set(web "${PROJECT_SOURCE_DIR}/src/engine/app/web")
  set(page "${PROJECT_SOURCE_DIR}/web")
  foreach(font "${MIRAGE_WEB_FONT}" "${MIRAGE_WEB_HANGUL_FONT}")
    if(NOT EXISTS "${font}")
      message(FATAL_ERROR "${font} is missing: install fonts-dejavu-core and fonts-nanum (scripts/deps.sh build)")
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${MIRAGE_WEB_SITE}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sEXPORTED_RUNTIME_METHODS=ccall
    -lopenal
    -lidbfs.js
    "SHELL:--js-library ${web}/web_page_library.js"
    "SHELL:--pre-js ${web}/web_pre.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${MIRAGE_WEB_FONT}@/data/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${MIRAGE_WEB_HANGUL_FONT}@/data/fonts/NanumGothic.ttf")
  # The packed data and the script parts are inputs of the link too.
  file(GLOB data_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/data/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${web}/web_page_library.js" "${web}/web_pre.js" ${data_files} "${MIRAGE_WEB_FONT}" "${MIRAGE_WEB_HANGUL_FONT}")

  # The page's own files are copied whenever they change, the module or not.
  file(GLOB page_files CONFIGURE_DEPENDS "${page}/*.html" "${page}/*.css" "${page}/*.js" "${page}/*.svg"
       "${page}/*.webmanifest")
  set(copies "")
  foreach(file ${page_files})
    get_filename_component(name "${file}" NAME)
    add_custom_command(OUTPUT "${MIRAGE_WEB_SITE}/${name}"
      COMMAND ${CMAKE_COMMAND} -E copy "${file}" "${MIRAGE_WEB_SITE}/${name}"
      DEPENDS "${file}" VERBATIM)
    list(APPEND copies "${MIRAGE_WEB_SITE}/${name}")
  endforeach()
  add_custom_target(${target}-page ALL DEPENDS ${copies})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSITE=${MIRAGE_WEB_SITE} -DNAME=${target} -P "${PROJECT_SOURCE_DIR}/cmake/web_files.cmake"
    VERBATIM)
endfunction()
