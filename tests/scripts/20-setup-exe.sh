#!/usr/bin/env bash
# Stage: makes SETUP.EXE for both Windows builds (scripts/lib/make-setup, with
# the stubs built into tvsfx) and checks what the builds cannot check alone:
# the stub each SETUP.EXE starts with within its size and importing only DLLs
# that Windows always takes from its system folder, and
# each SETUP.EXE carrying the whole staged payload: unpacked with the native
# tvsfx, it gives back exactly the staged files with their times and
# read-only bits; and the i686 stub importing exactly the functions listed in
# tests/scripts/setup-imports-i686.txt, each one that Windows 95 and NT 4.0
# have. The end-to-end stage that follows runs the SETUP.EXE files made here.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
native=${TV_NATIVE_BUILD:-$repo/build/native}
tvsfx=$native/tools/tvsfx/tvsfx
fail() { echo "FAIL: $*" >&2; exit 1; }

# DLLs that Windows loads from its system directory whatever folder the
# program starts from (KnownDLLs); nothing else may be imported. shell32 is
# one too, but what it imports in turn is not: it is loaded at run time, after
# the program has restricted the DLL search.
system_dlls='^(kernel32|user32|gdi32|advapi32|msvcrt)\.dll$'

# Each file's time, and which files are read-only: what diff -r does not compare.
times_and_bits() {
  (cd "$1" && find . -type f -printf '%P %TY-%Tm-%Td %TT\n' | LC_ALL=C sort &&
    find . -type f ! -perm -u+w -printf 'read-only %P\n' | LC_ALL=C sort)
}

check_build() {  # check_build BUILD_DIR OBJDUMP SIZE_LIMIT
  local build=$1 objdump=$2 limit=$3
  "$repo/scripts/lib/make-setup" "$build" "$native"

  # The stub: SETUP.EXE up to where its archive starts.
  local stub=$build/shipped-stub.exe size
  size=$("$tvsfx" list --json "$build/SETUP.EXE" | sed -n 's/.*"markerOffset": \([0-9]*\),.*/\1/p')
  [ -n "$size" ] || fail "no archive offset listed for $build/SETUP.EXE"
  head -c "$size" "$build/SETUP.EXE" >"$stub"
  [ "$size" -le "$limit" ] || fail "$stub is $size bytes, over $limit"
  local dll
  for dll in $("$objdump" -p "$stub" | sed -n 's/^\s*DLL Name: //p'); do
    echo "${dll,,}" | grep -Eq "$system_dlls" || fail "$stub imports $dll"
  done

  # Unpacked natively (every checksum verified), the archive gives back the
  # staged payload byte for byte.
  local out
  out=$(mktemp -d /tmp/tv-setup-exe.XXXXXX)
  "$tvsfx" extract "$build/SETUP.EXE" "$out" >/dev/null || fail "tvsfx extract $build/SETUP.EXE"
  diff -r "$build/demo-payload" "$out" || fail "$build/SETUP.EXE does not carry its staged payload"
  diff <(times_and_bits "$build/demo-payload") <(times_and_bits "$out") ||
    fail "$build/SETUP.EXE unpacks with other times or read-only bits than staged"
  chmod -R u+w "$out"
  rm -rf "$out"
  echo "ok: $build/SETUP.EXE ($(stat -c %s "$build/SETUP.EXE") bytes, stub $size of $limit)"
}

# imported_functions OBJDUMP STUB: "dll function" per import, sorted.
imported_functions() {
  "$1" -p "$2" | awk '/DLL Name:/ { dll = tolower($3) }
    /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ { print dll " " $3 }' | LC_ALL=C sort
}

check_build "${TV_WIN64_BUILD:-$repo/build/win64}" x86_64-w64-mingw32-objdump 98304
check_build "${TV_WIN32_BUILD:-$repo/build/win32}" i686-w64-mingw32-objdump 65536
shipped_stub=${TV_WIN32_BUILD:-$repo/build/win32}/shipped-stub.exe
listed=$repo/tests/scripts/setup-imports-i686.txt
diff <(grep -v '^#' "$listed") <(imported_functions i686-w64-mingw32-objdump "$shipped_stub") ||
  fail "the i686 stub's imports (+) differ from $listed (-): a function newer than Windows 95 or NT 4.0 must be looked up at run time"
echo "ok: the i686 stub imports the $(grep -vc '^#' "$listed") functions listed in $listed"
