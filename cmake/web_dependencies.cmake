# The browser build's libraries, in place of dependencies.cmake. Emscripten brings WebGL2,
# OpenAL and the HTML5 events; Box2D and SQLite are compiled here from Debian's source packages,
# which scripts/web.sh unpacks into MIRAGE_WEB_SOURCES; the header-only libraries come from the
# same Debian packages as on the desktop. The targets keep the desktop's names.
set(MIRAGE_WEB_SOURCES "${PROJECT_SOURCE_DIR}/build/web-sources" CACHE PATH
    "Folder with Debian's box2d and sqlite3 sources, unpacked by scripts/web.sh")

set(box2d_root "${MIRAGE_WEB_SOURCES}/box2d")
set(sqlite_root "${MIRAGE_WEB_SOURCES}/sqlite3")
if(NOT EXISTS "${box2d_root}/include/box2d/box2d.h" OR NOT EXISTS "${sqlite_root}/sqlite3.c")
  message(FATAL_ERROR "The browser build needs Box2D and SQLite sources in ${MIRAGE_WEB_SOURCES}: "
                      "run scripts/web.sh build, which fetches them.")
endif()

# Only the header folders themselves are handed over: the host's /usr/include must not be seen
# by the WebAssembly compiler.
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(entry "nlohmann:/usr/include/nlohmann" "glm:/usr/include/glm" "CLI:/usr/include/CLI" "stb:/usr/include/stb")
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 folder)
  if(NOT IS_DIRECTORY "${folder}")
    message(FATAL_ERROR "${folder} is missing: install the Debian package that holds it (scripts/deps.sh build)")
  endif()
  if(NOT EXISTS "${host_headers}/${name}")
    file(CREATE_LINK "${folder}" "${host_headers}/${name}" SYMBOLIC)
  endif()
endforeach()

add_library(mirage_host_headers INTERFACE)
target_include_directories(mirage_host_headers SYSTEM INTERFACE "${host_headers}")
foreach(alias nlohmann_json::nlohmann_json glm::glm CLI11::CLI11)
  add_library(${alias} ALIAS mirage_host_headers)
endforeach()
set(STB_INCLUDE_DIR "${host_headers}/stb")

file(GLOB box2d_sources CONFIGURE_DEPENDS "${box2d_root}/src/*/*.cpp")
add_library(mirage_box2d STATIC ${box2d_sources})
target_include_directories(mirage_box2d SYSTEM PUBLIC "${box2d_root}/include")
target_include_directories(mirage_box2d PRIVATE "${box2d_root}/src")
target_compile_options(mirage_box2d PRIVATE -w)
add_library(box2d::box2d ALIAS mirage_box2d)

# One thread, no extensions to load, no write-ahead log (it needs shared memory the browser's
# file system does not have: the store keeps a rollback journal instead).
add_library(mirage_sqlite3 STATIC "${sqlite_root}/sqlite3.c")
target_include_directories(mirage_sqlite3 SYSTEM PUBLIC "${sqlite_root}")
target_compile_definitions(mirage_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_WAL
                                                  SQLITE_DQS=0 SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(mirage_sqlite3 PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS mirage_sqlite3)
