#!/usr/bin/env bash
# Stage: tvsfx as a maker gets it from `cmake --install`. The scratch prefix
# must hold tvsfx and its manual page, which renders without a warning and
# names every command and option. The installed tvsfx alone makes SETUP.EXE
# for both machines (`pack --setup`) from the demo payload: a Windows program
# of the right machine whose payload `tvsfx test` and `list` accept, and the
# x86_64 one installs under Wine unattended (`/S /D=`), byte for byte, with
# its log. A tvsfx built without the stubs (the sanitizer build) refuses
# --setup in one line and packs with --stub as before.
# Env: TV_NATIVE_BUILD, TV_ASAN_BUILD, TV_WIN64_BUILD, TV_E2E_DISPLAY.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/scripts/lib/stage-checks"

prefix=$work/prefix
cmake --install "$TV_NATIVE_BUILD" --prefix "$prefix" >"$work/install.log" ||
  fail "cmake --install: $(tail -3 "$work/install.log")"
tvsfx=$prefix/bin/tvsfx
page=$prefix/share/man/man1/tvsfx.1
for installed in "$tvsfx" "$page"; do
  [ -f "$installed" ] || fail "not installed: ${installed#"$prefix"/}"
done
[ "$failures" = 0 ] || finish_stage "installed tvsfx" ""

# The page renders without a warning and documents every command and option.
groff -man -Tutf8 -ww -z "$page" 2>"$work/groff.txt" || fail "groff failed on tvsfx.1"
[ -s "$work/groff.txt" ] && fail "groff warns on tvsfx.1: $(head -3 "$work/groff.txt")"
MANWIDTH=80 man -l "$page" 2>"$work/man.err" >"$work/man.txt" || fail "man -l tvsfx.1"
[ -s "$work/man.err" ] && fail "man -l tvsfx.1 warns: $(head -3 "$work/man.err")"
for command in pack list test extract; do
  grep -q "^   tvsfx $command\$" "$work/man.txt" || fail "tvsfx.1: no section for $command"
  for option in $("$tvsfx" "$command" --help | grep -o -- '--[a-z-]*' | sort -u); do
    grep -q -- "$option" "$work/man.txt" || fail "tvsfx.1: $command option $option missing"
  done
done
for section in "THE SETUP PROGRAM" "EXIT STATUS" EXAMPLES; do
  grep -q "^$section" "$work/man.txt" || fail "tvsfx.1: no section $section"
done

# pe_machine FILE: the machine field of a Windows executable's PE header, in hex.
pe_machine() {
  local offset
  offset=$(od -An -t u4 -j 60 -N 4 "$1" | tr -d ' ')
  od -An -t x2 -j $((offset + 4)) -N 2 "$1" | tr -d ' '
}

payload=$TV_WIN64_BUILD/demo-payload
[ -d "$payload" ] || fail "missing $payload (scripts/lib/make-setup writes it)"
(cd "$payload" && find . -type f | sed 's|^\./||; s|/|\\|g' | LC_ALL=C sort) >"$work/names.expected"
for case in "--setup 014c" "--setup=i686 014c" "--setup=x86_64 8664"; do
  read -r option machine <<<"$case"
  setup=$work/SETUP${option#--setup}.EXE
  "$tvsfx" pack -q "$option" -o "$setup" "$payload" >/dev/null || fail "pack $option"
  [ "$(head -c 2 "$setup")" = MZ ] || fail "pack $option: not an executable"
  [ "$(pe_machine "$setup")" = "$machine" ] || fail "pack $option: machine $(pe_machine "$setup")"
  "$tvsfx" test -q "$setup" >/dev/null || fail "test after pack $option"
  "$tvsfx" list --json "$setup" | grep -o '"name": "[^"]*"' | sed 's/"name": "//; s/"$//; s/\\\\/\\/g' |
    LC_ALL=C sort >"$work/names.listed"
  cmp -s "$work/names.expected" "$work/names.listed" || fail "list after pack $option: names differ"
done
cmp -s "$work/SETUP.EXE" "$work/SETUP=i686.EXE" || fail "--setup is not --setup=i686"

# Wrong use: a usage error, and no output written.
expect_usage_status "$tvsfx" pack "--setup=arm -o $work/x.exe $payload" \
  "--setup --stub $work/SETUP.EXE -o $work/x.exe $payload"
[ -e "$work/x.exe" ] && fail "a refused pack wrote its output"

# Without the stubs: one line, status 1, no output; --stub works as before.
asan=$TV_ASAN_BUILD/tools/tvsfx/tvsfx
status=0
"$asan" pack --setup -o "$work/none.exe" "$payload" >"$work/none.out" 2>"$work/none.err" || status=$?
[ "$status" = 1 ] || fail "--setup without stubs: status $status, expected 1"
[ "$(wc -l <"$work/none.err")" = 1 ] && grep -q "built without the i686 setup stub" "$work/none.err" ||
  fail "--setup without stubs: $(cat "$work/none.err")"
[ -e "$work/none.exe" ] && fail "--setup without stubs wrote its output"
head -c 5000 /dev/zero >"$work/stub.exe"
"$asan" pack -q --stub "$work/stub.exe" -o "$work/stubbed.exe" "$payload" >/dev/null &&
  "$asan" test -q "$work/stubbed.exe" >/dev/null || fail "--stub in a tvsfx without stubs"

# The x86_64 setup program installs unattended under Wine: the scenario with
# a target and a log folder with blanks (exit code, disk, registry, group, log).
TV_E2E_MACHINE=x86_64 TV_E2E_VERSIONS=win10 TV_E2E_SETUP=$work/SETUP=x86_64.EXE \
  TV_E2E_PAYLOAD=$payload TV_E2E_SCENARIOS=12 \
  TV_E2E_OUTPUT=$work/e2e "$repo/tests/e2e/run_scenarios.sh" >"$work/e2e.log" 2>&1 ||
  fail "unattended install of the installed tvsfx's SETUP.EXE: $(tail -5 "$work/e2e.log")"

finish_stage "installed tvsfx" "tvsfx and tvsfx.1 installed; pack --setup makes SETUP.EXE for i686 and x86_64, which installs under Wine"
