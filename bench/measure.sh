# Sourced by the decoder, extraction and packer benchmarks after bench-setup.sh: the
# payload packed by tvsfx and as a gzip -9 tar, and timing of peer commands
# side by side on a shared machine, where only the best of several runs says
# something about the code rather than about the neighbours. A command that
# fails ends the benchmark.
shopt -s inherit_errexit

# Packs the payload into $work/payload.rar (again whenever tvsfx is newer) and
# $work/payload.tar.gz, and sets mb to the payload's size in MB.
packPayload() {
  if [ ! -f "$work/payload.rar" ] || [ "$tvsfx" -nt "$work/payload.rar" ]; then
    "$tvsfx" pack -f -o "$work/payload.rar" "$work/payload" >/dev/null
  fi
  [ -f "$work/payload.tar" ] || tar cf "$work/payload.tar" -C "$work/payload" .
  [ -f "$work/payload.tar.gz" ] || gzip -9 -k -f "$work/payload.tar"
  mb=$(find "$work/payload" -type f -printf '%s\n' | awk '{ s += $1 } END { print s / 1048576 }')
}

# runOnce COMMAND...: prints "WALL USER PEAK_KB" of one run, output discarded.
runOnce() {
  local start end user rss
  start=$(date +%s.%N)
  if ! /usr/bin/time -f '%U %M' -o "$work/time.out" "$@" >/dev/null 2>&1; then
    echo "failed: $*" >&2
    return 1
  fi
  end=$(date +%s.%N)
  read -r user rss <"$work/time.out"
  awk -v s="$start" -v e="$end" -v u="$user" -v m="$rss" \
    'BEGIN { printf "%.4f %.2f %d\n", e - s, u, m }'
}

# bestOf N [--before SETUP] COMMAND...: the least wall and user time and the
# largest peak memory of N runs, as "WALL USER PEAK_KB". SETUP (a function
# name) runs before each run, untimed.
bestOf() {
  local runs=$1 setup="" best="" line
  shift
  if [ "$1" = --before ]; then setup=$2; shift 2; fi
  for _ in $(seq "$runs"); do
    [ -z "$setup" ] || "$setup"
    line=$(runOnce "$@")
    best=$(printf '%s\n%s\n' "$best" "$line" | awk 'NF == 3 {
      if (w == "" || $1 < w) w = $1; if (u == "" || $2 < u) u = $2; if ($3 > m) m = $3 }
      END { printf "%s %s %d\n", w, u, m }')
  done
  echo "$best"
}

# row LABEL "WALL USER PEAK_KB" MB: one line of the table.
row() {
  echo "$2" | awk -v l="$1" -v mb="$3" '{
    printf "%-28s %8.3f s %8.1f MB/s  user %6.2f s  peak %6.1f MB\n",
      l, $1, mb / $1, $2, $3 / 1024 }'
}

# verdict TEXT MET(0/1): the line a target gets.
verdict() {
  if [ "$2" = 1 ]; then echo "target met: $1"; else echo "target MISSED: $1"; fi
}

# ratio A B: A / B of two first fields (wall times).
ratio() {
  awk -v a="${1%% *}" -v b="${2%% *}" 'BEGIN { printf "%.3f", a / b }'
}
