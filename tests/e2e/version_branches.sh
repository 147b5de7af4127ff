# Sourced by run_scenarios.sh: which branches the setup program took for the
# Windows version Wine reported, read from a relay trace of the calls that
# differ between the families (trace_wine_calls in scripts/lib/wine-prefix).
# Wine accepts the NT-only flags in every version mode, so only the trace shows
# whether the program held back from them.

# The calls traced in every scenario prefix (only where WINEDEBUG asks for
# +relay). The trace holds Wine's own processes too; the setup program's thread
# is the one that looks up SetDefaultDllDirectories, the first thing it does.
traced_calls="GetProcAddress GetVersion CreateFileA DeleteFileA SHFileOperationA
  IsProcessorFeaturePresent GetFinalPathNameByHandleW"

# traced_run NAME SETUP SWITCH...: run_watched with the relay trace of the
# traced calls in $out/NAME.trace.
traced_run() {
  local name=$1 exe=$2
  shift 2
  WINEDEBUG=+relay "$wine" "$tools/unattended_watch.exe" "$exe" "$@" \
    >"$out/$name.transcript" 2>"$out/$name.trace" || true
}

# count_calls TRACE FUNCTION: how often the trace shows FUNCTION called.
count_calls() {
  grep -c -E "^[0-9a-f]+:Call [A-Za-z0-9_]+\.$2\(" "$1" || true
}

# check_branches TRACE: the family the version reported belongs to (GetVersion's
# value) must be the one expected for $version, and its branches taken: the
# Windows 95 family deletes with DeleteFileA and opens no name with
# FILE_SHARE_DELETE, FILE_FLAG_OPEN_REPARSE_POINT or FILE_FLAG_BACKUP_SEMANTICS;
# NT 4.0 deletes through the shell and opens no name with the flags of links;
# Windows 2000 on opens the names it replaces with them. Sets $branches to the
# closing note's summary.
check_branches() {
  local all=$1 trace=$1.setup thread reported family expected
  thread=$(sed -n -E '/"SetDefaultDllDirectories"/ { s/^([0-9a-f]+):Call [A-Za-z0-9_]+\.GetProcAddress\(.*/\1/p; q }' \
    "$all")
  [ -n "$thread" ] || fail "$version: the trace shows no SETUP.EXE starting (see $all)"
  grep "^$thread:" "$all" >"$trace"
  reported=$(sed -n -E '/:Ret  [A-Za-z0-9_]+\.GetVersion\(\)/ { s/.* retval=0*([0-9a-f]+) .*/\1/p; q }' \
    "$trace")
  [ -n "$reported" ] || fail "$version: the trace shows no GetVersion call (see $trace)"
  if (((0x$reported & 0x80000000) != 0)); then
    family=9x
  elif (((0x$reported & 0xff) < 5)); then
    family=nt-without-links
  else
    family=nt
  fi
  case $version in
    win95 | win98) expected=9x ;;
    nt40) expected=nt-without-links ;;
    *) expected=nt ;;
  esac
  [ "$family" = "$expected" ] ||
    fail "$version: GetVersion gave $reported, the $family family; expected the $expected one"

  # Each CreateFileA call's share mode and flags (its third and sixth arguments).
  local opens nt_share=0 link_flags=0 total deletes shell_deletes
  opens=$(sed -n -E 's/^[0-9a-f]+:Call [A-Za-z0-9_]+\.CreateFileA\(.*,([0-9a-f]+),([0-9a-f]+),([0-9a-f]+),([0-9a-f]+),([0-9a-f]+),([0-9a-f]+)\) ret=.*/\2 \5/p' "$trace")
  total=$(grep -c . <<<"$opens" || true)
  while read -r share flags; do
    [ -n "$share" ] || continue
    if (((0x$share & 0x4) != 0)); then nt_share=$((nt_share + 1)); fi
    if (((0x$flags & 0x02200000) != 0)); then link_flags=$((link_flags + 1)); fi
  done <<<"$opens"
  deletes=$(count_calls "$trace" DeleteFileA)
  shell_deletes=$(count_calls "$trace" SHFileOperationA)
  case $family in
    9x)
      [ "$nt_share" = 0 ] && [ "$link_flags" = 0 ] ||
        fail "$version: $nt_share CreateFileA calls with FILE_SHARE_DELETE, $link_flags with NT-only flags"
      [ "$deletes" -gt 0 ] && [ "$shell_deletes" = 0 ] ||
        fail "$version: $deletes DeleteFileA and $shell_deletes SHFileOperationA calls; the 9x branch deletes with DeleteFileA"
      ;;
    nt-without-links)
      [ "$link_flags" = 0 ] || fail "$version: $link_flags CreateFileA calls with the flags of links"
      [ "$shell_deletes" -gt 0 ] && [ "$deletes" = 0 ] ||
        fail "$version: $deletes DeleteFileA and $shell_deletes SHFileOperationA calls; NT deletes through the shell"
      ;;
    nt)
      [ "$link_flags" -gt 0 ] || fail "$version: no name opened itself (FILE_FLAG_OPEN_REPARSE_POINT)"
      [ "$shell_deletes" -gt 0 ] && [ "$deletes" = 0 ] ||
        fail "$version: $deletes DeleteFileA and $shell_deletes SHFileOperationA calls; NT deletes through the shell"
      ;;
  esac

  # Asked for SSE2 where the call exists, which Wine has in every mode: the
  # answer after the program's own look-up (the C runtime asks too).
  local sse
  sse=$(sed -n -E '/GetProcAddress\(.*"IsProcessorFeaturePresent"\)/,$ {
    /:Ret  [A-Za-z0-9_]+\.IsProcessorFeaturePresent\(\)/ { s/.* retval=0*([0-9a-f]+) .*/\1/p; q } }' "$trace")
  branches="GetVersion $reported ($family): $total CreateFileA, $nt_share with FILE_SHARE_DELETE, $link_flags opening links;"
  branches+=" $deletes DeleteFileA, $shell_deletes SHFileOperationA; SSE2 state asked: ${sse:-not asked}"
}
