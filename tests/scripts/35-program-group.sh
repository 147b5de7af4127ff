#!/usr/bin/env bash
# Stage: the Program Manager conversation of the setup program against a
# stand-in "PROGMAN" server (tests/shell/program_group_dde_test.cpp). DDE
# needs windows, so the test runs on an Xvfb screen of its own. It takes about
# 15 seconds: one case waits out the 10-second time-out of the group command.
# The i686 build, in 32-bit Wine (see use_product_wine).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
cd "$repo"
source scripts/lib/wine-env
source scripts/lib/xvfb-screen
use_product_wine
test_program=$TV_PRODUCT_BUILD/tests/shell/program_group_dde_test.exe
[ -f "$test_program" ] || { echo "FAIL: missing $test_program (build its preset)" >&2; exit 1; }

# A Wine session started without a screen keeps none: let the prefix's
# processes end first, so this run starts one on the Xvfb screen.
"$TV_WINESERVER" -w
xvfb_pid=
cleanup() {
  "$TV_WINESERVER" -k 2>/dev/null || true
  stop_xvfb
}
trap cleanup EXIT
start_xvfb

"$TV_WINE" "$test_program"
