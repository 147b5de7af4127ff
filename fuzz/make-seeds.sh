#!/usr/bin/env bash
# make-seeds.sh NATIVE_BUILD DIR: the fuzzers' seed corpus, made fresh by our
# own tools, so the repository holds no binary inputs:
#   DIR/archives  the archive fixtures (block walk corner cases, the older
#                 self-extractor, leading data) and small trees packed by
#                 `tvsfx pack`: solid and not, levels 1, 3 and 5, with a stub
#   DIR/packed    one entry's packed data with its size and a window
#                 position in front, as the decoder harness reads it
#   DIR/recipes   a few files of this machine as round-trip recipes
set -euo pipefail
native=$1
seeds=$2
tvsfx=$native/tools/tvsfx/tvsfx
rm -rf "$seeds"
mkdir -p "$seeds/archives" "$seeds/packed" "$seeds/recipes" "$seeds/tree/docs" "$seeds/single"

"$native/tests/archive/write_archive_fixtures" "$seeds/archives"

sources=(/usr/include/stdio.h /usr/share/common-licenses/GPL-3 /bin/true)
head -c 6000 /usr/include/stdio.h >"$seeds/tree/stdio.h"
head -c 3000 /usr/share/common-licenses/GPL-3 >"$seeds/tree/docs/GPL-3"
head -c 4000 /bin/true >"$seeds/tree/true"
: >"$seeds/tree/docs/empty.txt"
mkdir -p "$seeds/tree/empty dir"
head -c 2000 /dev/zero >"$seeds/stub.exe"
"$tvsfx" pack -f --level 1 -o "$seeds/archives/tree-1.rar" "$seeds/tree" >/dev/null
"$tvsfx" pack -f --level 3 --no-solid -o "$seeds/archives/tree-3.rar" "$seeds/tree" >/dev/null
"$tvsfx" pack -f --level 5 --stub "$seeds/stub.exe" -o "$seeds/archives/tree-5.exe" "$seeds/tree" >/dev/null

# One file packed on its own: its entry header starts at 20 (marker, archive
# header), its header length is the 16-bit field at 25, its data follows it.
for file in "${sources[@]}"; do
  name=$(basename "$file")
  rm -rf "$seeds/single" && mkdir -p "$seeds/single" && head -c 8000 "$file" >"$seeds/single/$name"
  "$tvsfx" pack -f --no-solid -o "$seeds/one.rar" "$seeds/single" >/dev/null
  header_length=$(od -An -tu2 -j 25 -N2 "$seeds/one.rar" | tr -d ' ')
  # 8,000 bytes; the solid decode starts 4,096 bytes before the window's end.
  { printf '\100\037\000\000\000\360\017\000'
    tail -c +$((21 + header_length)) "$seeds/one.rar"; } >"$seeds/packed/$name"
  head -c 1024 "$file" >"$seeds/recipes/$name"
done
rm -rf "$seeds/tree" "$seeds/single" "$seeds/one.rar" "$seeds/stub.exe"
