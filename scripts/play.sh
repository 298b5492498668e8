#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it: in a window when there is a display,
# otherwise a headless run in which the game plays itself from the menu (the tutorial for a new
# player, then the levels) and prints what happened. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc)"
game=build/play/src/mirage-run
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$game" "$@"
else
  echo "No display: the game plays itself for 150 seconds from the menu (--autoplay), headless."
  exec "$game" --headless --autoplay --seconds 150 "$@"
fi
