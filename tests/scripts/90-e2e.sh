#!/usr/bin/env bash
# Stage: the setup program end to end under Wine and Xvfb
# (tests/e2e/run_scenarios.sh). The shipped i686 SETUP.EXE runs in 32-bit Wine
# with Wine reporting each Windows version the program claims: every scenario
# as Windows 10, the installation scenarios as Windows 95, 98, NT 4.0, XP and
# 7. The x86_64 SETUP.EXE (`--setup=x86_64`) then runs what only it can show:
# a first interactive installation and the planted DLLs, which the 64-bit
# process loads on demand under other rules (stage 50 runs it unattended).
# Where this machine cannot run 32-bit Wine, the x86_64 SETUP.EXE runs the
# version modes in its place, and the stage says so. The scenarios use prefixes
# of their own, so the shared WINEPREFIX is left alone.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/scripts/lib/wine-prefix"
e2e=$repo/tests/e2e/run_scenarios.sh
output=$repo/build/e2e-output
not_run=$(wine_cannot_run i686)
if [ -z "$not_run" ]; then
  TV_E2E_MACHINE=i686 TV_E2E_OUTPUT=$output/i686 "$e2e"
  TV_E2E_MACHINE=x86_64 TV_E2E_VERSIONS=win10 TV_E2E_SCENARIOS="1 7" \
    TV_E2E_OUTPUT=$output/x86_64 "$e2e"
else
  echo "NOT RUN: the i686 SETUP.EXE under Wine: $not_run"
  echo "the x86_64 SETUP.EXE runs every version mode in its place"
  TV_E2E_MACHINE=x86_64 TV_E2E_OUTPUT=$output/x86_64 "$e2e"
fi
