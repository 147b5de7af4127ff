#!/usr/bin/env bash
# extract-bench.sh: the extraction benchmark. Times, in one run and best of
# several, `tvsfx extract` of the packed payload of make-payload.sh into a
# fresh directory next to `tar -xzf` of the same files as a `gzip -9` tar
# into a fresh directory, with peak memory, then a line per target.
#   usage: bench/extract-bench.sh [BUILD_DIR] [RUNS]   (default: build/native, 10)
set -euo pipefail
source "$(dirname "$0")/bench-setup.sh"
source bench/measure.sh
runs=${2:-10}
packPayload
target=$work/extracted

freshTarget() { rm -rf "$target" && mkdir -p "$target"; }
tvsfx_extract=$(bestOf "$runs" --before freshTarget "$tvsfx" extract "$work/payload.rar" "$target")
diff -r -q "$work/payload" "$target" >/dev/null || { echo "extracted tree differs" >&2; exit 1; }
tar_extract=$(bestOf "$runs" --before freshTarget tar -xzf "$work/payload.tar.gz" -C "$target")
rm -rf "$target"

printf 'payload %.1f MB in %d files; best of %d runs, each into a fresh directory\n' "$mb" \
  "$(find "$work/payload" -type f | wc -l)" "$runs"
row "tvsfx extract" "$tvsfx_extract" "$mb"
row "tar -xzf (gzip -9)" "$tar_extract" "$mb"
share=$(ratio "$tvsfx_extract" "$tar_extract")
echo "tvsfx extract takes ${share}x the time of tar -xzf"
verdict "tvsfx extract at most 0.8x the time of tar -xzf" \
  "$(awk -v r="$share" 'BEGIN { print (r <= 0.8) ? 1 : 0 }')"
verdict "tvsfx extract at most 0.6x the time of tar -xzf" \
  "$(awk -v r="$share" 'BEGIN { print (r <= 0.6) ? 1 : 0 }')"
verdict "tvsfx extract peak memory at most 4 MB (3.7 MB before the fast decoder)" \
  "$(echo "$tvsfx_extract" | awk '{ print ($3 <= 4096) ? 1 : 0 }')"
