#!/usr/bin/env bash
# Fuzz smoke: builds the libFuzzer harnesses (preset `fuzz`: clang,
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for a few
# seconds from seeds that our own packer and fixture writer make fresh, in a
# corpus of its own. A crash, a sanitizer report, a run that does not end or
# a failed check of a harness fails the stage, with the input's report.
# fuzz/run-fuzz.sh runs them longer.
# Env: TV_NATIVE_BUILD; TV_FUZZ_SMOKE_SECONDS per harness (default 10).
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/stage-checks"

TV_FUZZ_DIR=$work "$(dirname "$0")/../../fuzz/run-fuzz.sh" all "${TV_FUZZ_SMOKE_SECONDS:-10}" ||
  fail "a harness found a fault (its input and report above)"
finish_stage "fuzz smoke" "every harness ran without a finding"
