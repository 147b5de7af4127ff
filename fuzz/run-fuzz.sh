#!/usr/bin/env bash
# run-fuzz.sh [HARNESS] [SECONDS]: builds the libFuzzer harnesses (CMake
# preset `fuzz`: clang, AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs HARNESS for SECONDS (default 300); HARNESS `all` (the default) runs
# each in turn, one at a time:
#   list        archive search, block walk, listing as text and JSON
#   extract     installation into a scratch directory
#   check       `tvsfx test`'s check
#   round_trip  random trees packed by the packer and read back
#   unpack      the decoder alone on one entry's packed data
# Each harness keeps its corpus in $TV_FUZZ_DIR/corpus/HARNESS (default
# build/fuzz-runs), grown from run to run and started from seeds that our own
# packer and the archive fixture writer make at run time. An input that
# crashes a harness or fails its checks is kept in $TV_FUZZ_DIR/findings/
# HARNESS, shown again with its full report, and the script ends with 1.
# Needs a native build (TV_NATIVE_BUILD, default build/native) for tvsfx and
# the fixture writer; it is built when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
harness=${1:-all}
seconds=${2:-300}
native=${TV_NATIVE_BUILD:-$PWD/build/native}
runs=${TV_FUZZ_DIR:-$PWD/build/fuzz-runs}
harnesses=(list extract check round_trip unpack)

if [ "$harness" != all ] && [[ ! " ${harnesses[*]} " == *" $harness "* ]]; then
  echo "usage: fuzz/run-fuzz.sh [all|${harnesses[*]// /|}] [SECONDS]" >&2
  exit 64
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2
if [ ! -x "$native/tools/tvsfx/tvsfx" ] || [ ! -x "$native/tests/archive/write_archive_fixtures" ]; then
  cmake --preset native -B "$native" >/dev/null
  cmake --build "$native" -j2 --target tvsfx write_archive_fixtures
fi
fuzz/make-seeds.sh "$native" "$runs/seeds"

# The harnesses' scratch directories live in memory where the system has a
# place for it: a file system on disk costs them most of their speed. A
# smaller quarantine than AddressSanitizer's 256 MB lets freed memory be
# reused sooner, which saves page faults, and still outlives every input.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16}

# Longest input per harness: archives with a stub of a few KB and some
# entries; round-trip recipes; one entry's packed data.
declare -A max_len=([list]=65536 [extract]=65536 [check]=65536 [round_trip]=4096 [unpack]=16384)
declare -A seeds=([list]=archives [extract]=archives [check]=archives [round_trip]=recipes
  [unpack]=packed)

# run_harness NAME: fuzzes it and prints one line of figures.
run_harness() {
  local name=$1 binary=build/fuzz/fuzz/${1}_fuzzer log=$runs/$1.log
  mkdir -p "$runs/corpus/$name" "$runs/findings/$name"
  local rc=0
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="${max_len[$name]}" \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$runs/findings/$name/" \
    "$runs/corpus/$name" "$runs/seeds/${seeds[$name]}" >"$log" 2>&1 || rc=$?
  local executions speed
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  echo "$name: ${executions:-?} executions in ${seconds} s, ${speed:-?} per second"
  if [ "$rc" != 0 ]; then
    echo "$name: FINDING (libFuzzer status $rc); log $log" >&2
    local artifact
    artifact=$(sed -n 's/.*Test unit written to //p' "$log" | tail -1)
    if [ -n "$artifact" ]; then
      echo "--- $artifact, run again:" >&2
      "$binary" "$artifact" 2>&1 | tail -40 >&2 || true
    fi
    return 1
  fi
}

failed=0
if [ "$harness" = all ]; then
  for name in "${harnesses[@]}"; do run_harness "$name" || failed=1; done
else
  run_harness "$harness" || failed=1
fi
exit "$failed"
