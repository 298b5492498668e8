#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs and that are missing.
#   scripts/deps.sh build   what building and playing needs
#   scripts/deps.sh web     that, plus the browser build's compiler (emscripten) and what turns
#                           Debian's box2d and sqlite3 sources into its libraries
#   scripts/deps.sh test    all of that, plus the test and benchmark tools, a virtual display,
#                           gnuplot (the balance simulator's plot, which a test draws) and
#                           the browser the web test drives (its node packages come from npm)
# As root it runs apt-get; otherwise it prints the one sudo line it needs and fails.
set -euo pipefail

build_packages=(g++ cmake ninja-build pkg-config libsdl2-dev libepoxy-dev libglm-dev libbox2d-dev
  libopenal-dev libsqlite3-dev nlohmann-json3-dev libstb-dev libcli11-dev fonts-dejavu-core fonts-nanum
  libgl1-mesa-dri libegl-mesa0)
web_packages=(emscripten dpkg-dev tcl make)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool chromium clang-14 libclang-rt-14-dev
  gnuplot-nox)

wanted=("${build_packages[@]}")
case "${1:-build}" in
  build) ;;
  web) wanted+=("${web_packages[@]}") ;;
  test) wanted+=("${web_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: scripts/deps.sh [build|web|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then missing+=("$p"); fi
done
# npm comes with Node.js from some sources and as Debian's own package from others.
if [[ "${1:-build}" == "test" ]] && ! command -v npm >/dev/null; then missing+=(npm); fi
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  log=$(mktemp)
  # The package manager's progress goes to a log that is shown only when something fails.
  if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
else
  echo "Missing packages. Run:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
