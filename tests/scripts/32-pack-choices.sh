#!/usr/bin/env bash
# tvsfx pack's choices on the command line: names stored in the code page's
# bytes (German names in 1252 and 850, Cyrillic ones refused at once with the
# code page to try, then packed with 1251), --exclude, --exclude-vcs, --files
# with ./ prefixes and folders, warnings with and without --strict, the summary
# line, and SOURCE_DATE_EPOCH: one tree packed from two copies with different
# times gives the same bytes. Env: TV_NATIVE_BUILD.
set -euo pipefail

native=$TV_NATIVE_BUILD/tools/tvsfx/tvsfx
source "$(dirname "$0")/../../scripts/lib/stage-checks"
export TZ=UTC

# holds FILE BYTES: the file holds the bytes (printf escapes) somewhere.
holds() {
  LC_ALL=C grep -aqF "$(printf "$2")" "$1"
}

# Stored names, German: Übersicht.txt, Größen/Maß.txt.
german=$work/german
mkdir -p "$german/Größen"
echo "overview" >"$german/Übersicht.txt"
echo "sizes" >"$german/Größen/Maß.txt"
echo "program" >"$german/QVTX.EXE"
"$native" pack -o "$work/german.rar" "$german" >"$work/german.out" 2>"$work/german.err" ||
  fail "German names: pack failed: $(cat "$work/german.err")"
[ -s "$work/german.err" ] && fail "German names: unexpected stderr: $(cat "$work/german.err")"
holds "$work/german.rar" '\xdcbersicht.txt' || fail "1252: Übersicht.txt not stored as 0xDC bytes"
holds "$work/german.rar" 'Gr\xf6\xdfen\\Ma\xdf.txt' || fail "1252: Größen\\Maß.txt not stored"
"$native" test -q "$work/german.rar" >/dev/null || fail "German names: test failed"
"$native" pack --codepage 850 -o "$work/german850.rar" "$german" >/dev/null || fail "pack --codepage 850"
holds "$work/german850.rar" '\x9abersicht.txt' || fail "850: Übersicht.txt not stored as 0x9A bytes"
holds "$work/german850.rar" 'Gr\x94\xe1en\\Ma\xe1.txt' || fail "850: Größen\\Maß.txt not stored"

# Cyrillic names: every one named at once, with the code page that holds them.
cyrillic=$work/cyrillic
mkdir -p "$cyrillic/Жук"
echo "world" >"$cyrillic/Мир.txt"
echo "beetle" >"$cyrillic/Жук/a.txt"
echo "program" >"$cyrillic/QVTX.EXE"
rc=0
"$native" pack -o "$work/cyrillic.rar" "$cyrillic" >/dev/null 2>"$work/cyrillic.err" || rc=$?
[ "$rc" = 1 ] || fail "Cyrillic names in 1252: status $rc, expected 1"
[ -e "$work/cyrillic.rar" ] && fail "a refused pack wrote its output"
[ "$(wc -l <"$work/cyrillic.err")" = 1 ] || fail "Cyrillic names: not one line on stderr"
grep -qF 'tvsfx pack: code page 1252 (Western European, Windows) cannot hold 2 names: "Жук/a.txt" (Ж), "Мир.txt" (М); try --codepage 1251 (Cyrillic, Windows)' \
  "$work/cyrillic.err" || fail "Cyrillic names: message: $(cat "$work/cyrillic.err")"
"$native" pack --codepage 1251 -o "$work/cyrillic.rar" "$cyrillic" >/dev/null || fail "pack --codepage 1251"
holds "$work/cyrillic.rar" '\xcc\xe8\xf0.txt' || fail "1251: Мир.txt not stored as 1251 bytes"
expect_usage_status "$native" pack "--codepage 932 -o $work/x.rar $german" \
  "--codepage utf8 -o $work/x.rar $german"

# Case pairs as Windows compares them in the code page: Ä.txt and ä.txt.
mkdir -p "$work/umlauts"
echo a >"$work/umlauts/Ä.txt"
echo b >"$work/umlauts/ä.txt"
if "$native" pack -o "$work/umlauts.rar" "$work/umlauts" 2>"$work/umlauts.err"; then
  fail "Ä.txt and ä.txt packed side by side"
fi
grep -qF "differ only in case" "$work/umlauts.err" || fail "Ä/ä: message: $(cat "$work/umlauts.err")"

# What goes in: excludes, version control, a list with ./ and a folder.
tree=$work/tree
mkdir -p "$tree/.git/objects" "$tree/src" "$tree/docs" "$tree/objects"
for file in QVTX.EXE a.txt b.bak src/c.c src/d.bak docs/e.txt docs/.gitignore .git/HEAD objects/x.bak; do
  echo "$file" >"$tree/$file"
done
"$native" pack --exclude-vcs --exclude '*.bak' -o "$work/chosen.rar" "$tree" >/dev/null ||
  fail "pack with excludes"
"$native" list "$work/chosen.rar" | sed "1,2d;\$d" | awk '{print $1}' >"$work/chosen.names"
printf '%s\n' QVTX.EXE a.txt 'docs\e.txt' objects 'src\c.c' >"$work/chosen.expected"
cmp -s "$work/chosen.expected" "$work/chosen.names" || fail "excludes: entries $(tr '\n' ' ' <"$work/chosen.names")"
printf '%s\n' ./QVTX.EXE ./src/ docs/e.txt >"$work/list.txt"
"$native" pack --exclude '*.bak' --files "$work/list.txt" -o "$work/listed.rar" "$tree" >/dev/null ||
  fail "pack --files with ./ and a folder"
"$native" list "$work/listed.rar" | sed "1,2d;\$d" | awk '{print $1}' >"$work/listed.names"
printf '%s\n' QVTX.EXE 'src\c.c' 'docs\e.txt' >"$work/listed.expected"
cmp -s "$work/listed.expected" "$work/listed.names" || fail "--files: entries $(tr '\n' ' ' <"$work/listed.names")"
printf '%s\n' ./absent.txt >"$work/absent.txt"
rc=0
"$native" pack --files "$work/absent.txt" -o "$work/absent.rar" "$tree" 2>"$work/absent.err" || rc=$?
[ "$rc" = 1 ] || fail "--files with a missing path: status $rc"
grep -qF "cannot read $tree/absent.txt: No such file or directory" "$work/absent.err" ||
  fail "--files with a missing path: $(cat "$work/absent.err")"

# Warnings: one line each, the pack goes on; --strict refuses.
warned=$work/warned
mkdir -p "$warned/$(printf 'd%.0s' {1..120})"
echo old >"$warned/old.txt"
touch -d '1975-06-01 12:00:00' "$warned/old.txt"
echo deep >"$warned/$(printf 'd%.0s' {1..120})/$(printf 'f%.0s' {1..120}).txt"
"$native" pack -o "$work/warned.rar" "$warned" >/dev/null 2>"$work/warned.err" ||
  fail "pack with warnings failed"
[ -s "$work/warned.rar" ] || fail "pack with warnings wrote nothing"
[ "$(grep -c '^tvsfx pack: warning: ' "$work/warned.err")" = 3 ] || fail "warnings: $(cat "$work/warned.err")"
grep -qF "warning: no QVTX.EXE at the top of the folder" "$work/warned.err" || fail "no QVTX.EXE warning"
grep -qF "warning: old.txt: modified before 1980, stored as 1980-01-01 00:00:00" "$work/warned.err" ||
  fail "no warning for a time before 1980"
grep -qF "245 characters, too long to install under C:\\Program Files\\Tarnivole\\ (259 characters in all)" \
  "$work/warned.err" || fail "no warning for a long path"
rc=0
"$native" pack --strict -o "$work/strict.rar" "$warned" >/dev/null 2>"$work/strict.err" || rc=$?
[ "$rc" = 1 ] || fail "--strict with warnings: status $rc, expected 1"
[ -e "$work/strict.rar" ] && fail "--strict with warnings wrote its output"
[ "$(tail -n 1 "$work/strict.err")" = "tvsfx pack: refused for the 3 warnings above (strict)" ] ||
  fail "--strict: last line $(tail -n 1 "$work/strict.err")"

# The summary: singular for one entry; the ratio counts the archive alone; the stub named.
mkdir -p "$work/one"
seq 1 2000 >"$work/one/QVTX.EXE"
head -c 5000 /dev/zero >"$work/stub.bin"
"$native" pack --stub "$work/stub.bin" -o "$work/one.exe" "$work/one" >"$work/one.out" || fail "pack one entry"
archive_bytes=$(($(stat -c %s "$work/one.exe") - 5000))
grep -Eq "^packed 1 entry: 8893 bytes in, $archive_bytes bytes out \([0-9.]+%\) after the stub \(no Windows program\) of 5000 bytes \($work/stub.bin\)$" \
  "$work/one.out" || fail "summary with a stub: $(cat "$work/one.out")"
if "$native" pack --setup -o "$work/setup.exe" "$work/one" >"$work/setup.out" 2>/dev/null; then
  grep -Eq "^packed 1 entry: .* after the i686 stub of [0-9]+ bytes \(built in\)$" "$work/setup.out" ||
    fail "summary with the built-in stub: $(cat "$work/setup.out")"
fi

# SOURCE_DATE_EPOCH: two copies touched at different times after it pack alike.
cp -r "$german" "$work/copy1"
cp -r "$german" "$work/copy2"
find "$work/copy1" -exec touch -d '2024-03-01 10:00:00' {} +
find "$work/copy2" -exec touch -d '2025-07-15 18:30:00' {} +
epoch=$(date -d '2023-01-01 00:00:00' +%s)
SOURCE_DATE_EPOCH=$epoch "$native" pack -o "$work/copy1.rar" "$work/copy1" >/dev/null || fail "pack copy 1"
SOURCE_DATE_EPOCH=$epoch "$native" pack -o "$work/copy2.rar" "$work/copy2" >/dev/null || fail "pack copy 2"
cmp -s "$work/copy1.rar" "$work/copy2.rar" || fail "SOURCE_DATE_EPOCH: two copies packed differently"
"$native" list "$work/copy1.rar" | grep -q "2023-01-01 00:00:00" || fail "SOURCE_DATE_EPOCH: time not clamped"
"$native" pack -o "$work/copy2-free.rar" "$work/copy2" >/dev/null || fail "pack copy 2 without the epoch"
cmp -s "$work/copy1.rar" "$work/copy2-free.rar" && fail "without SOURCE_DATE_EPOCH the copies still pack alike"
rc=0
SOURCE_DATE_EPOCH=yesterday "$native" pack -o "$work/bad-epoch.rar" "$german" >/dev/null 2>&1 || rc=$?
[ "$rc" = 1 ] || fail "SOURCE_DATE_EPOCH=yesterday: status $rc, expected 1"

finish_stage 32-pack-choices "all checks passed"
