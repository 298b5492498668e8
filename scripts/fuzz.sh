#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz (the fuzz preset: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each over its corpus.
#   scripts/fuzz.sh                      every harness for an hour, as many at a time as cores
#   scripts/fuzz.sh --seconds 30 --jobs 2 --fresh   the short run of the test command: from the
#                                        seeds alone, so that its time does not grow with the corpus
#   scripts/fuzz.sh --seconds 600 map    one harness (names: map level_table bonus_table ...)
# The corpus grows in build/fuzz/corpus/NAME (seeded from the shipped data and the test fixtures);
# an input that crashes, hangs (over 20 s), leaks or trips a sanitizer is kept in
# build/fuzz/findings/NAME/ and the script fails. Turn each into a small fixture of the unit tests.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=3600
jobs=$(nproc)
fresh=0
names=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --fresh) fresh=1; shift ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) names+=("$1"); shift ;;
  esac
done

scripts/deps.sh test
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

root=$PWD
bin=build/fuzz/tests/fuzz
all=()
for exe in "$bin"/fuzz_*; do all+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
[[ ${#names[@]} -eq 0 ]] && names=("${all[@]}")

# Seeds and limits of each harness.
seed_files() {
  case "$1" in
    map) ls data/*Map*.csv tests/fixtures/maps/*.csv tests/fixtures/chase/*.csv tests/fixtures/cars/*.csv ;;
    level_table) ls data/Level*.csv tests/fixtures/level_data/level_*.csv ;;
    bonus_table) ls data/BonusRate.csv tests/fixtures/level_data/bonus_*.csv ;;
    localization) ls data/LocalizedText_*.json ;;
    input_script) ls tests/fuzz/seeds/input_script/* ;;
    *) ;;
  esac
}
max_len() {
  case "$1" in
    map) echo 32768 ;;
    level_table|bonus_table|input_script) echo 8192 ;;
    *) echo 32768 ;;
  esac
}
dict() {
  case "$1" in
    map) echo tests/fuzz/map.dict ;;
    level_table|bonus_table) echo tests/fuzz/table.dict ;;
    *_db) echo tests/fuzz/sqlite.dict ;;
    localization) echo tests/fuzz/json.dict ;;
    input_script) echo tests/fuzz/input_script.dict ;;
    *) [[ -f "tests/fuzz/$1.dict" ]] && echo "tests/fuzz/$1.dict" ;;
  esac
}

mkdir -p build/fuzz/logs
run_one() {
  local name=$1
  local corpus=build/fuzz/corpus/$name findings=build/fuzz/findings/$name log=build/fuzz/logs/$name.log
  if [[ $fresh -eq 1 ]]; then
    corpus=build/fuzz/corpus-fresh/$name
    rm -rf "$corpus"
  fi
  mkdir -p "$corpus" "$findings"
  for f in $(seed_files "$name"); do cp -n "$f" "$corpus/" 2>/dev/null || true; done
  # The databases' seeds are made by the game's own stores.
  if [[ "$name" == *_db ]]; then MIRAGE_FUZZ_WRITE_SEEDS="$root/$corpus" "$bin/fuzz_$name" >/dev/null 2>&1 || true; fi
  local args=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len="$(max_len "$name")"
    -print_final_stats=1 -artifact_prefix="$findings/")
  local d; d=$(dict "$name" || true)
  [[ -n "$d" ]] && args+=(-dict="$d")
  # The databases are opened, written and removed for every input: in memory when it can be.
  local tmp=${TMPDIR:-/tmp}
  [[ -d /dev/shm && -w /dev/shm ]] && tmp=/dev/shm
  if TMPDIR="$tmp" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 "$bin/fuzz_$name" "${args[@]}" "$corpus" >"$log" 2>&1; then
    echo "ok"
  else
    echo "FAILED"
  fi
}

status=0
declare -A result
running=0
for name in "${names[@]}"; do
  if [[ ! -x "$bin/fuzz_$name" ]]; then echo "fuzz: no harness named $name (${all[*]})"; exit 2; fi
  ( run_one "$name" >"build/fuzz/logs/$name.result" ) &
  running=$((running + 1))
  if [[ $running -ge $jobs ]]; then wait -n || true; running=$((running - 1)); fi
done
wait || true

printf "%-16s %10s %10s %8s  %s\n" harness runs exec/s corpus result
for name in "${names[@]}"; do
  log=build/fuzz/logs/$name.log
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | awk '{print $2}')
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | tail -1 | awk '{print $2}')
  files=$(ls "build/fuzz/corpus$([[ $fresh -eq 1 ]] && echo -fresh)/$name" | wc -l)
  res=$(cat "build/fuzz/logs/$name.result")
  printf "%-16s %10s %10s %8s  %s\n" "$name" "${runs:-?}" "${rate:-?}" "$files" "$res"
  if [[ "$res" != ok ]]; then
    status=1
    echo "---- $name: $log"
    grep -E "ERROR|SUMMARY|fuzz finding|Test unit written|Timeout|out-of-memory" "$log" | head -20
  fi
done
exit $status
