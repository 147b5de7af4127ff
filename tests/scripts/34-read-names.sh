#!/usr/bin/env bash
# Stored names read back in their code page: list, test and extract show
# German names packed in 1252 as UTF-8, extract creates the files under
# those names with the bytes packed, and an archive packed in 850 reads
# right with --codepage 850 only. Env: TV_NATIVE_BUILD.
set -euo pipefail

native=$TV_NATIVE_BUILD/tools/tvsfx/tvsfx
source "$(dirname "$0")/../../scripts/lib/stage-checks"
export TZ=UTC

german=$work/german
mkdir -p "$german/Größen" "$german/Leer ordner"
echo "overview" >"$german/Übersicht.txt"
echo "sizes" >"$german/Größen/Maß.txt"
echo "program" >"$german/QVTX.EXE"
"$native" pack -q -o "$work/german.rar" "$german" >/dev/null || fail "pack in 1252"
"$native" pack -q --codepage 850 -o "$work/german850.rar" "$german" >/dev/null ||
  fail "pack in 850"

"$native" list "$work/german.rar" >"$work/list.txt" || fail "list"
grep -q '^Übersicht.txt ' "$work/list.txt" || fail "list does not show Übersicht.txt: $(cat "$work/list.txt")"
grep -q '^Größen\\Maß.txt ' "$work/list.txt" || fail "list does not show Größen\\Maß.txt"
grep -q '^4 entries ' "$work/list.txt" || fail "list has no totals line: $(tail -1 "$work/list.txt")"
"$native" list --json "$work/german.rar" >"$work/list.json" || fail "list --json"
grep -q '"nameUtf8": "Übersicht.txt", "nameBytes": "dc62657273696368742e747874"' "$work/list.json" ||
  fail "list --json: no UTF-8 name and stored bytes for Übersicht.txt"

"$native" test "$work/german.rar" >"$work/test.txt" || fail "test"
grep -qx 'OK  Größen\\Maß.txt' "$work/test.txt" || fail "test does not show Größen\\Maß.txt"

"$native" extract "$work/german.rar" "$work/out" >"$work/extract.txt" || fail "extract"
grep -qx 'Übersicht.txt' "$work/extract.txt" || fail "extract does not show Übersicht.txt"
diff -r "$german" "$work/out" >/dev/null || fail "extracted tree differs: $(diff -r "$german" "$work/out")"

# 850's bytes read as 1252 give other letters; with --codepage 850 the names.
"$native" list "$work/german850.rar" | grep -q '^Übersicht.txt ' &&
  fail "850 names read as 1252 showed Übersicht.txt"
"$native" list --codepage 850 "$work/german850.rar" | grep -q '^Übersicht.txt ' ||
  fail "list --codepage 850 does not show Übersicht.txt"
"$native" extract -q --codepage 850 "$work/german850.rar" "$work/out850" ||
  fail "extract --codepage 850"
diff -r "$german" "$work/out850" >/dev/null || fail "tree extracted with --codepage 850 differs"

# A code page without a table is a usage error.
status=0
"$native" list --codepage 65001 "$work/german.rar" 2>"$work/bad.err" >/dev/null || status=$?
[ "$status" = 64 ] || fail "list --codepage 65001 ended with $status, not 64"
grep -q "no code page '65001'" "$work/bad.err" || fail "no reason for the unknown code page"

finish_stage 34-read-names "all checks passed"
