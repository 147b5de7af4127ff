#!/usr/bin/env bash
# Runs SETUP.EXE end to end under Wine on an Xvfb screen, driven by
# setup_driver.exe as a person would use it (scenarios 1 to 8), and unattended
# (SETUP.EXE /S) under unattended_watch.exe (11 to 17,
# unattended_scenarios.sh), with Wine reporting each Windows version the
# program claims. Each scenario gets its own Wine prefix, copied from one
# pristine template made per run (copying takes a second, booting a prefix
# fifteen), and the version is set in the copy for SETUP.EXE alone
# (HKCU\Software\Wine\AppDefaults), so the test programs around it run as
# usual. Every scenario compares the driver's or the watcher's whole transcript
# with the one expected, then checks the disk, the registry (from the prefix's
# user.reg) and the Program Manager item. Scenario 17 also traces the calls
# that differ between the Windows families and checks that the version's
# branch was taken (version_branches.sh); the closing note lists them.
#
# Environment (all optional):
#   TV_E2E_MACHINE    i686 (default: the shipped SETUP.EXE, in 32-bit Wine)
#                     or x86_64
#   TV_WIN32_BUILD, TV_WIN64_BUILD
#                     the win32 and win64 builds (default build/win32,
#                     build/win64); the machine's one is used
#   TV_E2E_SETUP      SETUP.EXE to test (default BUILD/SETUP.EXE)
#   TV_E2E_PAYLOAD    the folder SETUP.EXE carries, as packed, with its
#                     times and read-only bits (default BUILD/demo-payload,
#                     which scripts/lib/make-setup writes with SETUP.EXE)
#   TV_E2E_VERSIONS   the Windows versions to run as (default all six:
#                     win95 win98 nt40 winxp win7 win10)
#   TV_E2E_FULL_VERSION
#                     the version that runs every scenario (default win10);
#                     the others run the installation scenarios
#   TV_E2E_SCENARIOS  which scenarios every version runs, e.g. "1 5"
#   TV_E2E_DISPLAY    X display to use or start (default: Xvfb on a free one)
#   TV_E2E_OUTPUT     where transcripts and screenshots are kept, a folder
#                     per version (default build/e2e-output)
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
machine=${TV_E2E_MACHINE:-i686}
if [ "$machine" = i686 ]; then
  build=${TV_WIN32_BUILD:-$repo/build/win32}
else
  build=${TV_WIN64_BUILD:-$repo/build/win64}
fi
setup=${TV_E2E_SETUP:-$build/SETUP.EXE}
payload=${TV_E2E_PAYLOAD:-$build/demo-payload}
tools=$build/tests/e2e
results=${TV_E2E_OUTPUT:-$repo/build/e2e-output}
source "$repo/scripts/lib/wine-prefix"
source "$repo/scripts/lib/xvfb-screen"
use_wine "$machine"
wine=$TV_WINE
wineserver=$TV_WINESERVER
versions=${TV_E2E_VERSIONS:-$wine_versions}
full_version=${TV_E2E_FULL_VERSION:-win10}
# Every scenario; and the installations: interactive, a damaged payload (5)
# and a first install with a kept settings file (6); /S, a first install (11),
# a damaged payload (14), one over an earlier install with read-only files
# (17, traced), and the quiet removal (23).
all_scenarios="1 2 3 4 5 6 7 8 9 11 12 13 14 15 16 17 21 22 23 24 25 26"
installation_scenarios="5 6 11 14 17 23"
source "$repo/tests/e2e/checks.sh"
source "$repo/tests/e2e/version_branches.sh"
# Only the scenarios' own prefixes are used (and stopped); never the caller's.
unset WINEPREFIX

for needed in "$setup" "$tools/setup_driver.exe" "$tools/payload_probe.exe" \
  "$tools/shortcut_target.exe" "$tools/planted.dll" "$tools/load_by_name.exe" \
  "$tools/unattended_watch.exe"; do
  [ -f "$needed" ] || fail "missing $needed (build the $machine preset first)"
done
[ -d "$payload" ] || fail "missing payload folder $payload"

rm -rf "$results"
out=$results/template
mkdir -p "$out"
work=$(mktemp -d /tmp/tv-e2e.XXXXXX)
xvfb_pid=
immutable=
cleanup() {
  [ -z "$immutable" ] || chattr -i "$immutable"
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then "$wineserver" -k 2>/dev/null || true; fi
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

# ---- screen and Wine -------------------------------------------------------
start_xvfb "${TV_E2E_DISPLAY:-}" "$out/xvfb.log" || fail "no X screen"

# The pristine prefix; window captions drawn by Wine itself, so they are on
# the screenshot without a window manager.
started=$SECONDS
template=$work/template
export WINEPREFIX=$template
make_wine_prefix "$out/wineboot.log" own-captions ||
  fail "the template prefix was not made: $(tail -5 "$out/wineboot.log")"
trace_wine_calls $traced_calls || fail "the template prefix does not take the calls to trace"

# The entries SETUP.EXE carries, as "ATTRIBUTES DATE TIME NAME" lines.
"$wine" "$tools/payload_probe.exe" list "$setup" >"$out/entries.txt" 2>"$out/probe.err" ||
  fail "cannot list the entries of $setup: $(cat "$out/probe.err")"
"$wineserver" -w  # the template stays as saved while it is copied
check_payload_carried
echo "prefix template made and $(grep -c . "$out/entries.txt") entries listed ($((SECONDS - started)) s)"

# ---- one scenario ----------------------------------------------------------
# fresh_prefix N: a copy of the template as the prefix of scenario N, with
# the version of this mode reported to the setup program (named SETUP.EXE, or
# setup-stub.exe in scenario 15); the previous scenario's prefix (some 700 MB)
# is stopped and removed.
fresh_prefix() {
  if [ "$WINEPREFIX" != "$template" ]; then
    stop_prefix
    rm -rf "$WINEPREFIX"
  fi
  export WINEPREFIX=$work/prefix$1
  cp -a "$template" "$WINEPREFIX"
  set_wine_version "$version" SETUP.EXE setup-stub.exe UNINSTAL.EXE ||
    fail "scenario $1: Wine was not set to report $version (status $?)"
}
# stop_prefix: ends every Wine process of the prefix, so user.reg is written.
stop_prefix() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w
}
# drive SCENARIO SETUP STEP...: runs the driver; its transcript goes to the output.
drive() {
  local name=$1 exe=$2
  shift 2
  "$wine" "$tools/setup_driver.exe" "$exe" "$@" >"$out/$name.transcript" 2>&1 || true
}
# make_damaged_setup OUT: a copy of SETUP.EXE with one damaged byte in a
# later entry; prints that entry's stored name.
make_damaged_setup() {
  local damaged
  mkdir -p "$(dirname "$1")"
  damaged=$("$wine" "$tools/payload_probe.exe" damage "$setup" "$1" 2>&1) ||
    fail "cannot make a damaged SETUP.EXE: $damaged"
  echo "${damaged%$'\r'}"
}
# The prefix's host path of a Windows path on drive C:.
on_c() { local path=${1#C:\\}; echo "$WINEPREFIX/drive_c/${path//\\//}"; }
proposal='C:\Program Files\Tarnivole'
success='box [QV Tarnivole] [QV Tarnivole has been successfully installed.] icon [information] progress []'
opening="dialog found
backdrop covers the screen
dialog centred
proposed [$proposal]"

# ---- scenario 1: fresh prefix, whole installation, screenshot ---------------
scenario_1() {
  fresh_prefix 1
  local go=$work/screenshot-taken
  "$wine" "$tools/setup_driver.exe" "$setup" find wait-file "$go" type 'C:\TARNIVOL' ok registry \
    >"$out/s1.transcript" 2>&1 &
  local driver=$!
  wait_for_line "$out/s1.transcript" ready
  import -display "$DISPLAY" -window root "$out/dialog-open.png"
  touch "$go"
  wait "$driver" || true
  expect_transcript s1 "$opening
ready
typed [C:\\TARNIVOL]
$success
dialog closed
registry [C:\\TARNIVOL]
exit code 0"
  check_screenshot "$out/dialog-open.png"
  check_item 'C:\TARNIVOL\QVTX.EXE'
  stop_prefix
  check_installed "$(on_c 'C:\TARNIVOL')"
  check_recorded 'C:\TARNIVOL'
}

# ---- scenario 2: second run proposes the record; a target with a blank -----
scenario_2() {
  [ "${WINEPREFIX:-}" = "$work/prefix1" ] || scenario_1
  # Longer than the field is wide, and two levels below an existing folder.
  local target='C:\Program Files\Tarnivole Products\QV Tarnivole 2.21 for the whole office'
  drive s2 "$setup" find type "$target" ok registry
  expect_transcript s2 "dialog found
backdrop covers the screen
dialog centred
proposed [C:\\TARNIVOL]
typed [$target]
$success
dialog closed
registry [$target]
exit code 0"
  check_item "$target\QVTX.EXE"
  stop_prefix
  check_installed "$(on_c "$target")"
  check_recorded "$target"
}

# ---- scenario 3: an empty field, a target that cannot be created, a good one
scenario_3() {
  fresh_prefix 3
  # A file where the target's parent directory would have to be.
  echo "not a directory" >"$(on_c 'C:\blocker')"
  drive s3 "$setup" find type '' ok type 'C:\blocker\Tarnivole' ok registry \
    type 'C:\Tarnivole Good' ok registry
  expect_transcript s3 "$opening
typed []
dialog waiting, field [] progress []
typed [C:\\blocker\\Tarnivole]
box [C:\\blocker\\Tarnivole] [Cannot create path.] icon [error] progress []
dialog waiting, field [C:\\blocker\\Tarnivole] progress []
registry none
typed [C:\\Tarnivole Good]
$success
dialog closed
registry [C:\\Tarnivole Good]
exit code 0"
  check_item 'C:\Tarnivole Good\QVTX.EXE'
  stop_prefix
  [ -f "$(on_c 'C:\blocker')" ] || fail "s3: C:\\blocker is no longer the file it was"
  check_installed "$(on_c 'C:\Tarnivole Good')"
  check_recorded 'C:\Tarnivole Good'
}

# ---- scenario 4: Exit before anything ---------------------------------------
scenario_4() {
  fresh_prefix 4
  local before=$work/s4-before.txt after=$work/s4-after.txt
  list_user_files >"$before"
  drive s4 "$setup" find exit registry
  expect_transcript s4 "$opening
dialog closed
registry none
exit code 0"
  stop_prefix
  list_user_files >"$after"
  diff -u "$before" "$after" >"$out/s4-created.diff" ||
    fail "s4: Exit changed the disk: $(cat "$out/s4-created.diff")"
  check_recorded ''
}

# ---- scenario 5: one damaged byte in a later entry --------------------------
scenario_5() {
  fresh_prefix 5
  local damaged_setup=$work/damaged/SETUP.EXE damaged
  damaged=$(make_damaged_setup "$damaged_setup")
  drive s5 "$damaged_setup" find type 'C:\Damaged' ok registry exit
  expect_transcript s5 "$opening
typed [C:\\Damaged]
box [$damaged] [Cannot install file.] icon [error] progress [$damaged]
dialog waiting, field [C:\\Damaged] progress [$damaged]
registry [C:\\Damaged]
dialog closed
exit code 0"
  stop_prefix
  check_installed_until "$(on_c 'C:\Damaged')" "$damaged"
  no_item
}

# ---- scenario 6: an existing settings file keeps its content ----------------
scenario_6() {
  fresh_prefix 6
  local settings
  settings=$(on_c 'C:\Keep\TARNZIP.SET')
  mkdir -p "$(dirname "$settings")"
  printf 'kept=by the user\r\n' >"$settings"
  drive s6 "$setup" find type 'C:\Keep\' ok registry
  expect_transcript s6 "$opening
typed [C:\\Keep\\]
$success
dialog closed
registry [C:\\Keep\\]
exit code 0"
  check_item 'C:\Keep\QVTX.EXE'
  stop_prefix
  [ "$(cat "$settings")" = $'kept=by the user\r' ] ||
    fail "s6: TARNZIP.SET was overwritten: $(head -c 200 "$settings")"
  check_installed "$(on_c 'C:\Keep')" TARNZIP.SET
  check_recorded 'C:\Keep\'
}

# ---- scenario 7: DLLs planted beside SETUP.EXE never run ---------------------
# SETUP.EXE in a Downloads folder beside planted.dll copies under the names of
# the DLLs the setup process loads on demand under Wine (WINEDEBUG=+loaddll:
# shell32 with shcore and shlwapi, uxtheme, imm32, ole32 ...) and ones Windows
# programs are known to load from their folder (dwmapi, cryptbase, profapi,
# userenv). A program that searches its own folder runs them; a whole
# installation, over an existing file so that shell32 is loaded to delete it,
# must run none.
planted_dlls="shcore shlwapi shell32 uxtheme imm32 ole32 combase rpcrt4 oleaut32 comctl32
  version sechost ucrtbase win32u zlib1 dwmapi cryptbase profapi userenv"
scenario_7() {
  fresh_prefix 7
  local downloads name ran
  downloads=$(on_c 'C:\Downloads')
  mkdir -p "$downloads"
  cp "$setup" "$downloads/SETUP.EXE"
  cp "$tools/load_by_name.exe" "$downloads/"
  for name in $planted_dlls; do cp "$tools/planted.dll" "$downloads/$name.dll"; done
  "$wine" "$downloads/load_by_name.exe" shcore.dll >"$out/s7-control.txt" 2>&1 || true
  [ -f "$downloads/shcore.dll.ran" ] ||
    fail "s7: the planted shcore.dll did not run when loaded by name: $(cat "$out/s7-control.txt")"
  rm "$downloads"/*.ran
  mkdir -p "$(on_c 'C:\Planted')"
  echo "an older version" >"$(on_c 'C:\Planted\QVTX.EXE')"

  drive s7 "$downloads/SETUP.EXE" find type 'C:\Planted' ok registry
  expect_transcript s7 "$opening
typed [C:\\Planted]
$success
dialog closed
registry [C:\\Planted]
exit code 0"
  stop_prefix
  ran=$(cd "$downloads" && ls -- *.ran 2>/dev/null || true)
  [ -z "$ran" ] || fail "s7: planted DLLs ran inside SETUP.EXE: $ran"
  check_installed "$(on_c 'C:\Planted')"
}

# ---- scenario 8: a standard user on Vista or later ----------------------------
# The manifest asks for the highest rights the user has (highestAvailable), so
# a standard user runs the program without elevation and cannot write to
# Program Files. Wine gives every program an administrator's rights and shows
# no elevation prompt; a Program Files that nobody may change (immutable on
# the host, which Wine reports as access denied) shows what such a user sees:
# the proposal fails with "Cannot create path.", the dialog stays, and a folder
# of the user's own installs and is recorded for that user.
scenario_8() {
  fresh_prefix 8
  local profile own
  profile=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 ! -name Public -printf '%f' -quit)
  own="C:\\users\\$profile\\Tarnivole"
  immutable=$(on_c 'C:\Program Files')
  chattr +i "$immutable"
  drive s8 "$setup" find ok type "$own" ok registry
  chattr -i "$immutable"
  immutable=
  expect_transcript s8 "$opening
box [$proposal] [Cannot create path.] icon [error] progress []
dialog waiting, field [$proposal] progress []
typed [$own]
$success
dialog closed
registry [$own]
exit code 0"
  check_item "$own\\QVTX.EXE"
  stop_prefix
  [ ! -e "$(on_c "$proposal")" ] || fail "s8: $proposal was made"
  check_installed "$(on_c "$own")"
  check_recorded "$own"
}

source "$repo/tests/e2e/unattended_scenarios.sh"
source "$repo/tests/e2e/admin_scenarios.sh"
source "$repo/tests/e2e/removal_scenarios.sh"
source "$repo/tests/e2e/swap_scenarios.sh"

# ---- every version mode ---------------------------------------------------
notes=()
for version in $versions; do
  out=$results/$version
  mkdir -p "$out"
  cp "$results/template/entries.txt" "$out/"
  scenarios=${TV_E2E_SCENARIOS:-$installation_scenarios}
  [ -n "${TV_E2E_SCENARIOS:-}" ] || [ "$version" != "$full_version" ] || scenarios=$all_scenarios
  branches="scenario 17 not run"
  for scenario in $scenarios; do
    started=$SECONDS
    "scenario_$scenario"
    echo "$version ($machine): scenario $scenario passed ($((SECONDS - started)) s)"
  done
  stop_prefix
  notes+=("$version ($machine): scenarios $scenarios passed; $branches")
done
echo "end-to-end, $machine SETUP.EXE; transcripts and screenshots in $results:"
printf '  %s\n' "${notes[@]}"
