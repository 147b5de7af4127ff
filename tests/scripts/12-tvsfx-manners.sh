#!/usr/bin/env bash
# tvsfx as a command: help, version, bad arguments, and the one line on
# stderr that every failure prints, as a table of command lines with their
# exit status and the first line they must print (a glob), run against the
# native build and the Windows build under Wine. Then what a table cannot
# show: extract leaves nothing behind on a non-archive, stored names with
# escape sequences are shown escaped, and pack keeps an existing OUT and a
# user's file named like its temporary file, and removes its temporary file
# on SIGINT.
# Env: TV_NATIVE_BUILD, TV_WIN64_BUILD, TV_WINE, WINEPREFIX.
set -euo pipefail

native=$TV_NATIVE_BUILD/tools/tvsfx/tvsfx
windows=$TV_WIN64_BUILD/tools/tvsfx/tvsfx.exe
source "$(dirname "$0")/../../scripts/lib/stage-checks"

"$TV_NATIVE_BUILD/tests/archive/write_archive_fixtures" "$work"
payload=$work/payload
mkdir -p "$payload/docs"
seq 1 20000 >"$payload/docs/numbers.txt"
echo "read me" >"$payload/README.TXT"
"$native" pack -o "$work/good.rar" "$payload" >/dev/null

# copy_with_byte SOURCE TARGET OFFSET VALUE: TARGET is SOURCE with one byte set.
copy_with_byte() {
  cp "$1" "$2"
  printf "\\$(printf '%03o' "$4")" | dd of="$2" bs=1 seek="$3" conv=notrunc status=none
}
byte_at() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }
# The first entry header starts at 20 (marker, archive header): flags at +3,
# version at +24, name at +32; its data follows the header.
first_length=$(od -An -tu2 -j25 -N2 "$work/good.rar" | tr -d ' ')
copy_with_byte "$work/good.rar" "$work/version29.rar" 44 29
# The last entry flagged as going on in a next volume.
last=$("$native" list --json "$work/good.rar" | grep -o '"blockPosition": [0-9]*' | tail -1 | grep -o '[0-9]*$')
copy_with_byte "$work/good.rar" "$work/goes-on.rar" $((last + 3)) $(($(byte_at "$work/good.rar" $((last + 3))) | 2))
copy_with_byte "$work/good.rar" "$work/bad-header.rar" 60 $(($(byte_at "$work/good.rar" 60) ^ 0x20))
data=$((20 + first_length + 4))
copy_with_byte "$work/good.rar" "$work/damaged.rar" $data $(($(byte_at "$work/good.rar" $data) ^ 0x5A))
echo "not a directory" >"$work/blocker"
echo "an archive of the user's" >"$work/existing.rar"

w=$work
# status | first line on stdout (help, version) or stderr (glob) | arguments
cases=(
  "0|usage: tvsfx COMMAND*|--help"
  "0|usage: tvsfx COMMAND*|-h"
  "0|usage: tvsfx COMMAND*|help"
  "0|usage: tvsfx extract \[-q\] \[--codepage N\] FILE DIR|help extract"
  "0|usage: tvsfx pack *-o OUT DIR|pack --help"
  "0|usage: tvsfx test \[-q\] \[--codepage N\] FILE|test -h"
  "0|tvsfx 2.21|--version"
  "64|tvsfx: missing command|"
  "64|tvsfx: unknown command 'bogus'|bogus"
  "64|tvsfx: unknown command 'bogus'|help bogus"
  "64|tvsfx pack: unknown option '--fast'|pack --fast -o $w/x.rar $w/payload"
  "64|tvsfx pack: level '9' is not 1 to 5|pack --level 9 -o $w/x.rar $w/payload"
  "64|tvsfx pack: missing option '--output'*|pack $w/payload"
  "64|tvsfx test: missing operand FILE|test"
  "64|tvsfx test: unknown option '-x'|test -x $w/good.rar"
  "64|tvsfx extract: missing operand DIR|extract $w/good.rar"
  "64|tvsfx list: unexpected operand 'B'|list A B"
  "2|tvsfx test: cannot open $w/missing.rar: *|test $w/missing.rar"
  "2|tvsfx extract: cannot open $w/missing.rar: *|extract $w/missing.rar $w/out-missing"
  "2|tvsfx list: cannot open $w/missing.rar: *|list $w/missing.rar"
  "2|tvsfx test: no archive in $w/no-archive.bin|test $w/no-archive.bin"
  "2|tvsfx extract: no archive in $w/no-archive.bin|extract $w/no-archive.bin $w/out-none"
  "1|tvsfx test: README.TXT needs unpack version 29 (versions 13 to 20 are unpacked)*|test $w/version29.rar"
  "1|tvsfx extract: README.TXT needs unpack version 29 (versions 13 to 20 are unpacked)|extract $w/version29.rar $w/out-29"
  "2|tvsfx test: docs?numbers.txt goes on in a next volume, which is never opened*|test $w/goes-on.rar"
  "2|tvsfx extract: docs?numbers.txt goes on in a next volume, which is never opened|extract $w/goes-on.rar $w/out-goes-on"
  "3|tvsfx test: README.TxT: header does not match its checksum|test $w/bad-header.rar"
  "3|tvsfx test: README.TXT: data does not match its checksum*|test $w/damaged.rar"
  "3|tvsfx extract: cannot install $w/out-damaged?README.TXT: data does not match its checksum (file removed)|extract $w/damaged.rar $w/out-damaged"
  "1|tvsfx extract: cannot create directory $w/blocker/out: *|extract $w/good.rar $w/blocker/out"
  "1|tvsfx pack: $w/existing.rar already exists; use -f to replace it|pack -o $w/existing.rar $w/payload"
  "0|2 entries, * bytes, * s|test -q $w/good.rar"
)

# run BUILD PROGRAM ARGS...: stdout, stderr (CRs dropped) and status in $work/BUILD.*
run() {
  local build=$1 rc=0
  shift
  "$@" >"$work/$build.out" 2>"$work/$build.err" || rc=$?
  sed -i 's/\r$//' "$work/$build.out" "$work/$build.err"
  echo "$rc" >"$work/$build.rc"
}

for entry in "${cases[@]}"; do
  IFS='|' read -r want pattern args <<<"$entry"
  for build in native win64; do
    program=("$native")
    [ "$build" = win64 ] && program=("$TV_WINE" "$windows")
    # shellcheck disable=SC2086
    run "$build" "${program[@]}" $args
    got=$(cat "$work/$build.rc")
    [ "$got" = "$want" ] || fail "$build tvsfx $args: status $got, expected $want"
    if [ "$want" = 0 ]; then
      first=$(head -n1 "$work/$build.out")
      [ -s "$work/$build.err" ] && fail "$build tvsfx $args: wrote to stderr: $(head -c 300 "$work/$build.err")"
    else
      first=$(head -n1 "$work/$build.err")
      # A failure is one line, followed by the usage only for bad arguments.
      if [ "$want" != 64 ] && [ "$(wc -l <"$work/$build.err")" != 1 ]; then
        fail "$build tvsfx $args: not one line on stderr: $(head -c 300 "$work/$build.err")"
      fi
    fi
    # Windows shows the typed paths as given and its own separators as backslashes.
    shown=$first
    [ "$build" = win64 ] && shown=${first//\\//}
    # shellcheck disable=SC2053
    [[ $shown == $pattern ]] || fail "$build tvsfx $args: first line [$first], expected [$pattern]"
  done
done

# The header check names the damaged header on its own line.
run native "$native" test "$work/bad-header.rar"
grep -qx 'BAD HEADER README.TxT (stored 0x[0-9A-F]\{4\}, computed 0x[0-9A-F]\{4\})' "$work/native.out" ||
  fail "bad-header.rar: no BAD HEADER line: $(cat "$work/native.out")"
# -q keeps only the summary.
run native "$native" test -q "$work/good.rar"
[ "$(wc -l <"$work/native.out")" = 1 ] && grep -q '^2 entries, ' "$work/native.out" ||
  fail "test -q: more than the summary: $(cat "$work/native.out")"

# Failed extractions on a missing file or a non-archive leave nothing behind.
for dir in out-missing out-none; do
  [ ! -e "$work/$dir" ] || fail "extract created $dir although it had no archive"
done
[ "$(cat "$work/existing.rar")" = "an archive of the user's" ] || fail "pack replaced an existing OUT without -f"

# Stored names with escape sequences: shown with '?' by test, extract and list,
# and no escape byte reaches the terminal.
for build in native win64; do
  program=("$native")
  [ "$build" = win64 ] && program=("$TV_WINE" "$windows")
  for command in "test" "extract" "list"; do
    args=("$work/escape-names.rar")
    [ "$command" = extract ] && args+=("$work/out-escape-$build")
    run "$build" "${program[@]}" "$command" "${args[@]}"
    grep -q '?]0;owned?title.txt' "$work/$build.out" ||
      fail "$build $command: name not shown escaped: $(head -c 300 "$work/$build.out")"
    # Windows cannot create a file of that name: its extraction ends there.
    if [ "$build/$command" != win64/extract ] && ! grep -q 'a?\[2Kb?c.txt' "$work/$build.out"; then
      fail "$build $command: second name not shown escaped: $(head -c 300 "$work/$build.out")"
    fi
    if LC_ALL=C grep -q $'[\x1b\x07]' "$work/$build.out" "$work/$build.err"; then
      fail "$build $command: an escape byte reached the output"
    fi
  done
done

# pack: -f replaces OUT; a user's file named like the temporary output stays;
# SIGINT removes the temporary file and leaves OUT as it was.
"$native" pack -f -o "$work/existing.rar" "$payload" >/dev/null || fail "pack -f did not replace OUT"
"$native" test -q "$work/existing.rar" >/dev/null || fail "pack -f wrote no good archive"
echo "the user's own file" >"$work/user.rar.tmp"
"$native" pack -o "$work/user.rar" "$payload" >/dev/null || fail "pack beside a user's .tmp file failed"
[ "$(cat "$work/user.rar.tmp")" = "the user's own file" ] || fail "pack changed the user's file user.rar.tmp"
big=$work/big
mkdir -p "$big"
for i in $(seq 1 10); do head -c 2000000 /dev/urandom >"$big/r$i.bin"; done
echo "kept" >"$work/interrupted.rar"
# With job control the packer is a job of its own that takes SIGINT, as at a
# terminal (a plain background command would ignore it).
set -m
"$native" pack -f --level 5 -o "$work/interrupted.rar" "$big" >/dev/null 2>&1 &
packer=$!
set +m
for _ in $(seq 1 100); do
  compgen -G "$work/interrupted.rar.tmp-*" >/dev/null && break
  sleep 0.1
done
compgen -G "$work/interrupted.rar.tmp-*" >/dev/null || fail "no temporary file seen while packing"
kill -INT "$packer"
rc=0
wait "$packer" || rc=$?
[ "$rc" = 130 ] || fail "pack interrupted by SIGINT ended with $rc, expected 130"
if compgen -G "$work/interrupted.rar.tmp-*" >/dev/null; then fail "SIGINT left the temporary file"; fi
[ "$(cat "$work/interrupted.rar")" = "kept" ] || fail "an interrupted pack changed OUT"

finish_stage 12-tvsfx-manners "${#cases[@]} command lines agree natively and under Wine"
