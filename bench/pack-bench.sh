#!/usr/bin/env bash
# pack-bench.sh: the packer benchmark. In one run, side by side: `tvsfx pack`
# at every level on the payload of make-payload.sh (at least 50 MB of this
# machine's files) and the peers on a tar of the same files, all single
# threaded: gzip -9, gzip -6, xz -6 -T1, zstd -19 and zstd -3. Prints size,
# size relative to gzip -9, best wall and user time of several runs (the
# machine is shared) and peak memory, then a line per target.
#   usage: bench/pack-bench.sh [BUILD_DIR] [RUNS] [SLOW_RUNS]
#          (default: build/native, 3 runs, 2 for xz, zstd -19 and levels 4-5)
set -euo pipefail
source "$(dirname "$0")/bench-setup.sh"
source bench/measure.sh
runs=${2:-3}
slow_runs=${3:-2}
packPayload
tar=$work/payload.tar
out=$work/pack-bench
mkdir -p "$out"

# The payload's tar as one file, then twice over, to show that memory does not
# grow with the input (the list of names grows with the number of files).
once=$out/once
twice=$out/twice
[ -d "$once" ] || { mkdir -p "$once" && ln "$tar" "$once/a.tar"; }
[ -d "$twice" ] || { mkdir -p "$twice" && ln "$tar" "$twice/a.tar" && ln "$tar" "$twice/b.tar"; }

declare -A timing bytes
measure() {  # measure NAME RUNS OUTPUT COMMAND...
  local name=$1 n=$2 output=$3
  shift 3
  timing[$name]=$(bestOf "$n" "$@")
  bytes[$name]=$(stat -c %s "$output")
}
peer() {  # peer NAME RUNS COMMAND: COMMAND from the tar to $out/NAME, through sh
  measure "$1" "$2" "$out/$1" sh -c "$3 <'$tar' >'$out/$1'"
}
peer "gzip -9" "$runs" "gzip -9"
peer "gzip -6" "$runs" "gzip -6"
peer "zstd -3" "$runs" "zstd -q -3 -T1"
peer "xz -6 -T1" "$slow_runs" "xz -6 -T1"
peer "zstd -19" "$slow_runs" "zstd -q -19 -T1"
for level in 1 2 3 4 5; do
  n=$runs
  [ "$level" -lt 4 ] || n=$slow_runs
  measure "tvsfx pack --level $level" "$n" "$out/level$level" \
    "$tvsfx" pack -q -f --level "$level" -o "$out/level$level" "$work/payload"
done
peaks=()
for level in 2 5; do
  for input in "$once" "$twice"; do
    peaks+=("$(bestOf 1 "$tvsfx" pack -q -f --level "$level" -o "$out/memory" "$input" |
      cut -d' ' -f3)")
  done
done

gzip_size=${bytes[gzip -9]}
printf 'payload %.1f MB in %d files; best of %d runs (%d for xz, zstd -19, levels 4-5)\n' \
  "$mb" "$(find "$work/payload" -type f | wc -l)" "$runs" "$slow_runs"
printf '%-26s %11s %8s %9s %9s %9s\n' tool bytes "x gzip-9" "wall s" "user s" "peak MB"
for name in "gzip -9" "gzip -6" "zstd -3" "xz -6 -T1" "zstd -19" \
  "tvsfx pack --level "{1,2,3,4,5}; do
  echo "${timing[$name]}" | awk -v n="$name" -v b="${bytes[$name]}" -v g="$gzip_size" \
    '{ printf "%-26s %11d %8.3f %9.2f %9.2f %9.1f\n", n, b, b / g, $1, $2, $3 / 1024 }'
done
echo "(the default level is 2)"
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
echo "pack peak memory, the tar once / twice: level 2 $(mb "${peaks[0]}") / $(mb "${peaks[1]}") MB," \
  "level 5 $(mb "${peaks[2]}") / $(mb "${peaks[3]}") MB"

top=${timing[tvsfx pack --level 5]}
default=${timing[tvsfx pack --level 2]}
top_size=$(ratio "${bytes[tvsfx pack --level 5]}" "$gzip_size")
default_size=$(ratio "${bytes[tvsfx pack --level 2]}" "$gzip_size")
top_time=$(ratio "$top" "${timing[xz -6 -T1]}")
default_time=$(ratio "$default" "${timing[gzip -6]}")
echo "level 5: ${top_size}x the size of gzip -9 in ${top_time}x the time of xz -6"
echo "default level: ${default_size}x the size of gzip -9 in ${default_time}x the time of gzip -6"
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b) ? 1 : 0 }'; }
verdict "level 5 at most 0.72x the size of gzip -9" "$(at_most "$top_size" 0.72)"
verdict "level 5 in at most half the time of xz -6" "$(at_most "$top_time" 0.5)"
verdict "default level at most 0.80x the size of gzip -9" "$(at_most "$default_size" 0.80)"
verdict "default level in no more time than gzip -6" "$(at_most "$default_time" 1.0)"
# Bounded memory: twice the input takes no more memory, within 1 MB.
grows=0
for i in 0 2; do
  [ "$(at_most "${peaks[i + 1]}" $((peaks[i] + 1024)))" = 1 ] || grows=1
done
verdict "pack peak memory does not grow with the input (twice the tar, within 1 MB)" \
  "$((1 - grows))"
