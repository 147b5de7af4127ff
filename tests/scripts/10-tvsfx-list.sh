#!/usr/bin/env bash
# tvsfx list on the archive fixtures: the native, sanitizer and Windows (under
# Wine) builds must print the same text and JSON and end with the same status,
# and the JSON of the self-extracting fixture must carry every listed field.
# Env: TV_NATIVE_BUILD, TV_ASAN_BUILD, TV_WIN64_BUILD, TV_WINE, WINEPREFIX.
set -euo pipefail

native=$TV_NATIVE_BUILD/tools/tvsfx/tvsfx
asan=$TV_ASAN_BUILD/tools/tvsfx/tvsfx
windows=$TV_WIN64_BUILD/tools/tvsfx/tvsfx.exe
source "$(dirname "$0")/../../scripts/lib/stage-checks"

"$TV_NATIVE_BUILD/tests/archive/write_archive_fixtures" "$work"

# run NAME PROGRAM ARGS...: stdout to $work/NAME.out, status to $work/NAME.rc.
# Windows' text-mode stdout ends lines with CR LF; the CRs are dropped.
run() {
  local name=$1
  shift
  local rc=0
  "$@" >"$work/$name.out" 2>"$work/$name.err" || rc=$?
  tr -d '\r' <"$work/$name.out" >"$work/$name.tmp" && mv "$work/$name.tmp" "$work/$name.out"
  echo "$rc" >"$work/$name.rc"
}

same() {
  cmp -s "$work/$1.out" "$work/$2.out" || fail "$1 and $2 print different output"
  cmp -s "$work/$1.rc" "$work/$2.rc" || fail "$1 and $2 end with different status"
}

fixtures=(carried-start.rar volume.rar mixed.rar mixed-sfx.exe old-sfx.exe no-archive.bin missing.bin)
for fixture in "${fixtures[@]}"; do
  for mode in text json; do
    options=()
    [ "$mode" = json ] && options=(--json)
    id=$fixture.$mode
    run "native.$id" "$native" list "${options[@]}" "$work/$fixture"
    run "asan.$id" "$asan" list "${options[@]}" "$work/$fixture"
    run "win64.$id" "$TV_WINE" "$windows" list "${options[@]}" "$work/$fixture"
    # The Windows build shows stored names as their bytes (code page 1252),
    # the native one in UTF-8; the JSON carries both forms on either.
    if [ "$mode" = text ]; then
      iconv -f CP1252 -t UTF-8 "$work/win64.$id.out" >"$work/win64.$id.utf8" &&
        mv "$work/win64.$id.utf8" "$work/win64.$id.out"
    fi
    same "native.$id" "asan.$id"
    same "native.$id" "win64.$id"
  done
done

expect_status() {
  [ "$(cat "$work/native.$1.rc")" = "$2" ] || fail "status of list on $1: $(cat "$work/native.$1.rc"), expected $2"
}
for fixture in carried-start.rar volume.rar mixed.rar mixed-sfx.exe old-sfx.exe; do
  expect_status "$fixture.text" 0
done
for fixture in no-archive.bin missing.bin; do
  expect_status "$fixture.json" 2
  [ "$(wc -l <"$work/native.$fixture.json.err")" = 1 ] || fail "list on $fixture: not one line on stderr"
done

json=$work/native.mixed-sfx.exe.json.out
for field in '"kind": "self-extracting"' '"variant": "new"' '"markerOffset": 51200' '"archiveFlags": 40' \
  '"packedSize": 421' '"unpackedSize": 645' '"hostSystem": 2' '"dataChecksum": 3092451208' \
  '"dosDateTime": 628142178' '"versionNeeded": 20' '"packingMethod": 53' '"attributes": 32' \
  '"blockFlags": 32832' '"blockPosition": 51220' '"name": "FILE_ID.DIZ"' \
  '"name": "bin\\caf\u00e9\u0001\"q\\.exe"'; do
  grep -qF -- "$field" "$json" || fail "JSON of mixed-sfx.exe lacks $field"
done
[ "$(grep -c '"name"' "$json")" = 4 ] || fail "JSON of mixed-sfx.exe does not list 4 entries"

expect_usage_status "$native" list "" "--json" "--bogus FILE" "A B"

# Memory stays bounded whatever the number of entries: 300,000 7-byte entry
# headers (2 MB) are listed and checked within 24 MB of address space, where
# keeping every entry took over 100 MB.
dense=$work/dense.rar
perl -e 'print "Rar!\x1a\x07\x00", pack("vCvvvV", 0, 0x73, 0, 13, 0, 0);
  print pack("vCvv", 0, 0x74, 0, 7) x 300000; print "\0" x 32' >"$dense"
for command in "list --json" "list" "test -q" "extract -q"; do
  rc=0
  # shellcheck disable=SC2086
  (ulimit -v 24576 && "$native" $command "$dense" $([ "$command" = "extract -q" ] && echo "$work/dense-out") \
    >/dev/null 2>"$work/dense.err") || rc=$?
  grep -q -i "memory\|bad_alloc" "$work/dense.err" && fail "$command on 300,000 entries ran out of 24 MB"
  [ "$rc" -lt 128 ] || fail "$command on 300,000 entries: killed by signal $((rc - 128))"
  case "$command" in list*) [ "$rc" = 0 ] || fail "$command on 300,000 entries: status $rc" ;; esac
done

finish_stage 10-tvsfx-list "native, sanitizer and Windows listings agree on ${#fixtures[@]} fixtures"
