#!/usr/bin/env bash
# Stage: a German payload installed by both SETUP.EXE builds under Wine. The
# names are packed in 1252 (Übersicht.txt, Größen/Maß.txt), an empty folder
# with them; each setup program installs with /S into a prefix whose ANSI
# code page is 1252, and the prefix's files, seen from Linux, carry the names
# in UTF-8 with the bytes packed, the empty folder included; the uninstaller
# written beside them then removes them all, names and folders alike.
# Env: TV_NATIVE_BUILD (tvsfx with both stubs built in).
set -euo pipefail
cd "$(dirname "$0")/../.."
tvsfx=$TV_NATIVE_BUILD/tools/tvsfx/tvsfx
source scripts/lib/stage-checks
source scripts/lib/wine-env

payload=$work/payload
mkdir -p "$payload/Größen" "$payload/Leer"
echo "overview" >"$payload/Übersicht.txt"
echo "sizes" >"$payload/Größen/Maß.txt"
echo "program" >"$payload/QVTX.EXE"

for machine in i686 x86_64; do
  if [ "$machine" = i686 ] && [ -n "$TV_I686_NOT_RUN" ]; then
    echo "NOT RUN on i686: $TV_I686_NOT_RUN"
    continue
  fi
  setup=$work/SETUP-$machine.EXE
  "$tvsfx" pack -q --setup="$machine" -o "$setup" "$payload" >/dev/null ||
    { fail "$machine: pack --setup"; continue; }
  target="Namen $machine"
  prefix=$WINEPREFIX
  [ "$machine" = i686 ] && prefix=$TV_WINEPREFIX32
  rm -rf "${prefix:?}/drive_c/$target"
  status=0
  (use_wine "$machine" && WINEPREFIX=$prefix "$TV_WINE" "$setup" /S "/D=C:\\$target") \
    >"$work/$machine.out" 2>&1 || status=$?
  [ "$status" = 0 ] || fail "$machine: SETUP.EXE /S ended with $status: $(tail -3 "$work/$machine.out")"
  installed=$prefix/drive_c/$target
  for name in "Übersicht.txt" "Größen/Maß.txt" "QVTX.EXE"; do
    cmp -s "$payload/$name" "$installed/$name" || fail "$machine: $name not installed under its name"
  done
  [ -d "$installed/Leer" ] || fail "$machine: the empty folder Leer was not made"
  listing=$(cd "$installed" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
  [ "$listing" = "./Größen ./Größen/Maß.txt ./Leer ./QVTX.EXE ./UNINSTAL.EXE ./UNINSTAL.LST ./Übersicht.txt " ] ||
    fail "$machine: installed $listing"
  status=0
  (use_wine "$machine" && WINEPREFIX=$prefix "$TV_WINE" "C:\\$target\\UNINSTAL.EXE" /S &&
    WINEPREFIX=$prefix "$TV_WINESERVER" -w) >"$work/$machine-removal.out" 2>&1 || status=$?
  [ "$status" = 0 ] || fail "$machine: UNINSTAL.EXE /S ended with $status: $(tail -3 "$work/$machine-removal.out")"
  [ ! -e "$installed" ] || fail "$machine: left after the removal: $(cd "$installed" && find . -mindepth 1)"
done

finish_stage 92-e2e-names "both setup programs install the German names and the empty folder, and remove them"
