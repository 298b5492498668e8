#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs and that are missing.
#   scripts/deps.sh build   what building and playing needs
#   scripts/deps.sh test    that, plus the test and benchmark tools and a virtual display
# As root it runs apt-get; otherwise it prints the one sudo line it needs and fails.
set -euo pipefail

build_packages=(g++ cmake ninja-build pkg-config libsdl2-dev libepoxy-dev libglm-dev libbox2d-dev
  libopenal-dev libsqlite3-dev nlohmann-json3-dev libstb-dev libcli11-dev fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool)

wanted=("${build_packages[@]}")
if [[ "${1:-build}" == "test" ]]; then wanted+=("${test_packages[@]}"); fi

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then missing+=("$p"); fi
done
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
