#!/usr/bin/env bash
# The long checks, for a machine that can spare the hours: every fuzz harness (scripts/fuzz.sh)
# for an hour, then the kill loop of the saves with 5,000 kills instead of the test command's 300.
#   scripts/long.sh                        the defaults
#   scripts/long.sh --seconds 600 --kills 1000 --jobs 4
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=3600
kills=5000
jobs=$(nproc)
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --kills) kills="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    *) echo "long.sh: unknown argument $1"; exit 2 ;;
  esac
done

status=0
echo "== fuzz: each harness for $seconds s, $jobs at a time"
scripts/fuzz.sh --seconds "$seconds" --jobs "$jobs" || status=1
echo "== kill loop: $kills kills while the game saves"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs" --target test_game_core
MIRAGE_KILL_LOOPS="$kills" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  build/asan/tests/test_game_core --gtest_filter='SaveCrashTest.*' || status=1
exit $status
