#!/usr/bin/env bash
# The game in the browser: builds it with Debian's emscripten into build/web/site and serves it
# on this machine.
#   scripts/web.sh          build, then serve on http://localhost:8080/ (PORT=... for another)
#   scripts/web.sh build    only build
#   scripts/web.sh serve    only serve what was built
# Box2D and SQLite are compiled from Debian's source packages, fetched once into
# build/web-sources with a deb-src list made from this machine's own Debian sources.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-all}
case "$mode" in
  all | build | serve) ;;
  *)
    echo "usage: scripts/web.sh [build|serve]" >&2
    exit 2
    ;;
esac

build_dir=build/web  # the "web" preset's folder
sources=build/web-sources
jobs=${JOBS:-$(nproc)}
# The "web" preset runs Debian's emscripten offline: with the system's node modules
# (NODE_PATH) and without node's own fetch, which would load the compiler's files by URL.

# The deb-src entries of this machine's Debian sources: the deb822 files' "Types: deb" become
# "Types: deb-src", the one-line list's "deb " lines "deb-src " lines.
write_source_list() {
  local out=$1 found=0
  mkdir -p "$out"
  rm -f "$out"/*.sources "$out"/*.list
  : >"$out/sources.list"
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$file" ]] || continue
    sed -E 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$file" >"$out/$(basename "$file")"
    found=1
  done
  if [[ -f /etc/apt/sources.list ]] && grep -qE '^deb\s' /etc/apt/sources.list; then
    sed -nE 's/^deb(\s)/deb-src\1/p' /etc/apt/sources.list >"$out/sources.list"
    found=1
  fi
  if [[ $found -eq 0 ]]; then
    echo "web.sh: no Debian package sources found in /etc/apt to fetch box2d and sqlite3 from" >&2
    exit 1
  fi
}

fetch_sources() {
  if [[ -f $sources/box2d/include/box2d/box2d.h && -f $sources/sqlite3/sqlite3.c ]]; then return; fi
  echo "== web: fetching the box2d and sqlite3 source packages"
  local apt_dir=$PWD/$sources/apt
  write_source_list "$apt_dir/sources"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$sources/packages"
  local apt=(apt-get -qq -o "Dir::Etc::SourceList=$apt_dir/sources/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources" -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=$(id -un)")
  "${apt[@]}" update
  rm -rf "$sources/packages"/* "$sources/box2d" "$sources/sqlite3"
  (cd "$sources/packages" && "${apt[@]}" source box2d sqlite3 >/dev/null)
  mv "$sources"/packages/box2d-*/ "$sources/box2d"
  # SQLite's sources become the one-file amalgamation with its own build tools (tclsh).
  local tree
  tree=$(cd "$sources"/packages/sqlite3-*/ && pwd)
  mkdir -p "$sources/sqlite-build"
  (cd "$sources/sqlite-build" && "$tree/configure" --disable-tcl --disable-readline >/dev/null &&
    make -s sqlite3.c >/dev/null)
  mkdir -p "$sources/sqlite3"
  cp "$sources/sqlite-build/sqlite3.c" "$sources/sqlite-build/sqlite3.h" "$sources/sqlite3/"
  rm -rf "$sources/sqlite-build" "$sources/packages"
}

build() {
  scripts/deps.sh web
  fetch_sources
  echo "== web: build"
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$jobs"
  echo "== web: the page is in $build_dir/site"
}

case "$mode" in
  build) build ;;
  serve) exec node web/serve.mjs "$build_dir/site" ;;
  all)
    build
    exec node web/serve.mjs "$build_dir/site"
    ;;
esac
