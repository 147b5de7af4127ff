#!/usr/bin/env bash
# decode-bench.sh: the decoder benchmark. Packs the payload of make-payload.sh
# (at least 50 MB of this machine's files) with `tvsfx pack`, then times, in
# one run and best of several each, `tvsfx test` (every entry decoded and its
# CRC-32 checked, output discarded) next to the peers' integrity tests of the
# same files as one tar: `gzip -t` and `libdeflate-gunzip -t` of a `gzip -9`
# tar, `zstd -t` of a `zstd -19` one and `xz -t` of an `xz -6` one. Prints
# wall time, speed in MB of unpacked output per second, user time and peak
# memory, then a line per target: against gzip -t, and against
# libdeflate-gunzip -t (wall time; user time shown beside it).
#   usage: bench/decode-bench.sh [BUILD_DIR] [RUNS]   (default: build/native, 10)
set -euo pipefail
source "$(dirname "$0")/bench-setup.sh"
source bench/measure.sh
runs=${2:-10}
packPayload
[ -f "$work/payload.tar.zst" ] || zstd -q -19 -T2 -k -f "$work/payload.tar"
[ -f "$work/payload.tar.xz" ] || xz -6 -T2 -k -f "$work/payload.tar"

tvsfx_test=$(bestOf "$runs" "$tvsfx" test "$work/payload.rar")
gzip_test=$(bestOf "$runs" gzip -t "$work/payload.tar.gz")
libdeflate_test=$(bestOf "$runs" libdeflate-gunzip -t "$work/payload.tar.gz")
zstd_test=$(bestOf "$runs" zstd -q -t "$work/payload.tar.zst")
xz_test=$(bestOf 3 xz -t "$work/payload.tar.xz")

printf 'payload %.1f MB in %d files; best of %d runs (xz: 3)\n' "$mb" \
  "$(find "$work/payload" -type f | wc -l)" "$runs"
row "tvsfx test" "$tvsfx_test" "$mb"
row "gzip -t (gzip -9)" "$gzip_test" "$mb"
row "libdeflate-gunzip -t" "$libdeflate_test" "$mb"
row "zstd -t (zstd -19)" "$zstd_test" "$mb"
row "xz -t (xz -6)" "$xz_test" "$mb"
speedup=$(ratio "$gzip_test" "$tvsfx_test")
echo "tvsfx test is ${speedup}x as fast as gzip -t"
verdict "tvsfx test at least 2.0x as fast as gzip -t" \
  "$(awk -v r="$speedup" 'BEGIN { print (r >= 2.0) ? 1 : 0 }')"
verdict "stretch: tvsfx test at least 2.5x as fast as gzip -t" \
  "$(awk -v r="$speedup" 'BEGIN { print (r >= 2.5) ? 1 : 0 }')"
vs_libdeflate=$(ratio "$libdeflate_test" "$tvsfx_test")
echo "tvsfx test is ${vs_libdeflate}x as fast as libdeflate-gunzip -t" \
  "(user $(echo "$tvsfx_test" | cut -d' ' -f2) s against $(echo "$libdeflate_test" | cut -d' ' -f2) s)"
verdict "tvsfx test at least as fast as libdeflate-gunzip -t" \
  "$(awk -v r="$vs_libdeflate" 'BEGIN { print (r >= 1.0) ? 1 : 0 }')"
verdict "stretch: tvsfx test at least 1.3x as fast as libdeflate-gunzip -t" \
  "$(awk -v r="$vs_libdeflate" 'BEGIN { print (r >= 1.3) ? 1 : 0 }')"
verdict "tvsfx test peak memory at most 4 MB (3.7 MB before the fast decoder)" \
  "$(echo "$tvsfx_test" | awk '{ print ($3 <= 4096) ? 1 : 0 }')"
