#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it: in a window when there is a display,
# otherwise a headless run that prints what happened. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc)"
game=build/play/src/mirage-run
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$game" "$@"
else
  echo "No display: running a headless demo of 20 seconds."
  exec "$game" --headless --seconds 20 "$@"
fi
