#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite: once in the release build and
# once under AddressSanitizer and UndefinedBehaviorSanitizer. The suite runs on a virtual
# display (xvfb-run), so the windowed tests draw real frames with Mesa's software renderer.
# Then the browser build: scripts/web.sh builds the page, and Debian's headless Chromium plays
# it on a phone's screen (tests/web, driven by playwright-core from npm at its locked version).
# Last, every fuzz harness for 30 seconds; scripts/long.sh runs the fuzzers and the kill loop
# for hours.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)
for preset in release asan; do
  echo "== $preset: build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset "$preset" -j "$jobs"
done
echo "== web: build"
scripts/web.sh build
echo "== web: test"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error && node --test)
echo "== fuzz: each harness for 30 s"
scripts/fuzz.sh --seconds 30 --jobs "$jobs" --fresh
echo "== all tests passed"
