#!/usr/bin/env bash
# Stage: the setup program on a Wine session without a screen, where its
# window cannot be created. It must end at once with exit code 0 rather than
# wait in its message loop for a quit message that nothing would post. The
# shipped i686 stub, in 32-bit Wine (see use_product_wine).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
cd "$repo"
source scripts/lib/wine-env
use_product_wine
stub=$TV_PRODUCT_BUILD/src/shell/setup-stub.exe
[ -f "$stub" ] || { echo "FAIL: missing $stub (build its preset)" >&2; exit 1; }
wineserver=$TV_WINESERVER

# A session that has a screen keeps it: let the prefix's processes end first.
"$wineserver" -w
status=0
env -u DISPLAY timeout 60 "$TV_WINE" "$stub" || status=$?
if [ "$status" -ne 0 ]; then
  "$wineserver" -k 2>/dev/null || true
  echo "FAIL: setup stub without a screen ended with $status (124: still waiting after 60 s)" >&2
  exit 1
fi
echo "ok: without a screen the setup program ends with exit code 0"
