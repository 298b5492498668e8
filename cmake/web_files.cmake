# Writes SITE/files.json: the size in bytes of each part the page downloads before the game
# starts, so the loading screen can count its percentage whatever compression the server uses.
# Run by mirage_web_page after each link: cmake -DSITE=<folder> -DNAME=<target> -P web_files.cmake
set(entries "")
foreach(part ${NAME}.wasm ${NAME}.data ${NAME}.js)
  if(NOT EXISTS "${SITE}/${part}")
    message(FATAL_ERROR "${SITE}/${part} was not written by the link")
  endif()
  file(SIZE "${SITE}/${part}" size)
  list(APPEND entries "\"${part}\": ${size}")
endforeach()
list(JOIN entries ",\n  " body)
file(WRITE "${SITE}/files.json.tmp" "{\n  ${body}\n}\n")
file(RENAME "${SITE}/files.json.tmp" "${SITE}/files.json")
