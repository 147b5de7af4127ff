# Sourced by run_scenarios.sh: the unattended installs (SETUP.EXE /S), each
# in a fresh prefix, run under unattended_watch.exe, which reports every
# window of the process that becomes visible and the exit code. Each checks
# the watcher's whole transcript (no window, the exit code), the disk, the
# registry, the Program Manager item and the /LOG file line by line.

# run_watched NAME SETUP SWITCH...: runs SETUP under the watcher; the transcript goes
# to the output.
run_watched() {
  local name=$1 exe=$2
  shift 2
  "$wine" "$tools/unattended_watch.exe" "$exe" "$@" >"$out/$name.transcript" 2>&1 || true
}

# installed_lines TARGET [UNTIL]: the log's line for each carried file in
# archive order, up to the entry named UNTIL (stored name), without it.
installed_lines() {
  local target=$1 until=${2:-} attributes name
  tr -d '\r' <"$out/entries.txt" | while read -r attributes _ _ name; do
    [ "$name" = "$until" ] && break
    if (((0x$attributes & 0x18) == 0)); then echo "Installed: $target\\$name"; fi
  done
}

# expect_log NAME LOG EXPECTED: the whole log file (a Windows path on C:), every
# line ended by CR LF. The date and time of each start line, which must be
# today's or yesterday's (a run over midnight), read as DATE.
expect_log() {
  local file stamp
  file=$(on_c "$2")
  [ -f "$file" ] || fail "$1: no log $2"
  [ "$(grep -c $'\r$' "$file")" = "$(wc -l <"$file")" ] || fail "$1: $2 has lines not ended by CR LF"
  for stamp in $(sed -n -E 's/^(Setup|Removal) started ([0-9-]*) [0-9:]*: .*/\2/p' "$file"); do
    [ "$stamp" = "$(date +%F)" ] || [ "$stamp" = "$(date -d yesterday +%F)" ] ||
      fail "$1: a start line in $2 is dated $stamp"
  done
  tr -d '\r' <"$file" |
    sed -E 's/^(Setup|Removal) started [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}: /\1 started DATE: /' \
      >"$out/$1-log.transcript"
  expect_transcript "$1-log" "$3"
}

# started_line SETUP SWITCH...: the log's first line for a run of SETUP (a host
# path, which the watcher hands on as Z:) with these switches.
started_line() {
  local exe=$1
  shift
  exe=${exe//\//\\}
  echo "Setup started DATE: QV Tarnivole 2.21, command line: \"Z:$exe\" $*"
}

recorded_line='Uninstaller: written'
group_line='Program group Tarnivole: made'
success_line='Exit code 0: QV Tarnivole has been successfully installed.'

# ---- scenario 11: /S alone installs into the proposal ------------------------
scenario_11() {
  fresh_prefix 11
  run_watched s11 "$setup" /s
  expect_transcript s11 "exit code 0"
  check_item "$proposal\\QVTX.EXE"
  stop_prefix
  check_installed "$(on_c "$proposal")"
  check_recorded "$proposal"
}

# ---- scenario 12: a target with blanks, a log in a folder with a blank -------
scenario_12() {
  fresh_prefix 12
  local target='C:\Silent Target' log='C:\Setup Logs\tarnivole.log'
  mkdir -p "$(on_c 'C:\Setup Logs')"
  run_watched s12 "$setup" /S "/Log=\"$log\"" "/D=$target"
  expect_transcript s12 "exit code 0"
  check_item "$target\\QVTX.EXE"
  stop_prefix
  check_installed "$(on_c "$target")"
  check_recorded "$target"
  expect_log s12 "$log" "$(started_line "$setup" /S "/Log=\"$log\"" "/D=$target")
Target directory: $target
$(installed_lines "$target")
$recorded_line
$group_line
$success_line"
}

# ---- scenario 13: a target that cannot be created ----------------------------
scenario_13() {
  fresh_prefix 13
  echo "not a directory" >"$(on_c 'C:\blocker')"
  local before=$work/s13-before.txt after=$work/s13-after.txt
  list_user_files >"$before"
  run_watched s13 "$setup" /S '/LOG=C:\blocker.log' '/D=C:\blocker\Tarnivole'
  expect_transcript s13 "exit code 4"
  stop_prefix
  list_user_files | grep -vx './blocker.log' >"$after"
  diff -u "$before" "$after" >"$out/s13-created.diff" ||
    fail "s13: the failed run changed the disk: $(cat "$out/s13-created.diff")"
  check_recorded ''
  no_item
  expect_log s13 'C:\blocker.log' "$(started_line "$setup" /S '/LOG=C:\blocker.log' '/D=C:\blocker\Tarnivole')
Target directory: C:\\blocker\\Tarnivole
Cannot create path: C:\\blocker\\Tarnivole
Exit code 4: the target directory could not be created."
}

# ---- scenario 14: one damaged byte in a later entry --------------------------
scenario_14() {
  fresh_prefix 14
  local damaged_setup=$work/damaged/SETUP.EXE damaged
  damaged=$(make_damaged_setup "$damaged_setup")
  run_watched s14 "$damaged_setup" /S '/LOG=C:\damaged.log' '/D=C:\Damaged'
  expect_transcript s14 "exit code 3"
  stop_prefix
  check_installed_until "$(on_c 'C:\Damaged')" "$damaged"
  check_recorded 'C:\Damaged'
  no_item
  expect_log s14 'C:\damaged.log' "$(started_line "$damaged_setup" /S '/LOG=C:\damaged.log' '/D=C:\Damaged')
Target directory: C:\\Damaged
$(installed_lines 'C:\Damaged' "$damaged")
Cannot install file (its checksum does not match; removed): C:\\Damaged\\$damaged
Exit code 3: a file did not match its checksum."
}

# ---- scenario 15: a file that cannot be created, then no archive at all -------
# Both runs append to one log.
scenario_15() {
  fresh_prefix 15
  local stub=$build/src/shell/setup-stub.exe
  mkdir -p "$(on_c 'C:\Blocked\README.TXT')"
  run_watched s15 "$setup" /S '/LOG=C:\failures.log' '/D=C:\Blocked'
  run_watched s15-stub "$stub" /S '/LOG=C:\failures.log' '/D=C:\Bare'
  expect_transcript s15 "exit code 1"
  expect_transcript s15-stub "exit code 2"
  stop_prefix
  [ -d "$(on_c 'C:\Blocked\README.TXT')" ] || fail "s15: the directory in the way is gone"
  check_recorded 'C:\Bare'
  no_item
  expect_log s15 'C:\failures.log' "$(started_line "$setup" /S '/LOG=C:\failures.log' '/D=C:\Blocked')
Target directory: C:\\Blocked
$(installed_lines 'C:\Blocked' README.TXT)
Cannot install file (it cannot be created): C:\\Blocked\\README.TXT
Exit code 1: a file could not be installed.
$(started_line "$stub" /S '/LOG=C:\failures.log' '/D=C:\Bare')
Target directory: C:\\Bare
Cannot install: the setup program carries no archive
Exit code 2: no archive found, or another volume needed."
}

# ---- scenario 16: without /S the switches change nothing ---------------------
# Also shows that the watcher sees windows: the backdrop and the dialog, which
# it closes as its close box would.
scenario_16() {
  fresh_prefix 16
  local before=$work/s16-before.txt after=$work/s16-after.txt
  list_user_files >"$before"
  run_watched s16 "$setup" '/LOG=C:\ignored.log' '/d=C:\Ignored'
  # In the order seen, which one poll can turn.
  LC_ALL=C sort -o "$out/s16.transcript" "$out/s16.transcript"
  expect_transcript s16 "exit code 0
window [#32770] [  Setup QV Tarnivole]
window [Setup] [Setup]"
  stop_prefix
  list_user_files >"$after"
  diff -u "$before" "$after" >"$out/s16-created.diff" ||
    fail "s16: a run without /S changed the disk: $(cat "$out/s16-created.diff")"
  check_recorded ''
}

# ---- scenario 17: over an earlier installation with read-only files ---------
# The second run replaces every file but the settings file, the read-only ones
# too (one of each kind changed first, so a file left in place shows), and its
# calls are traced to see the branches of the reported version
# (version_branches.sh).
scenario_17() {
  fresh_prefix 17
  local target='C:\Over' read_only file
  run_watched s17-first "$setup" /S "/D=$target"
  expect_transcript s17-first "exit code 0"
  read_only=$(entries | while IFS='|' read -r attributes _ name; do
    if (((0x$attributes & 0x19) == 0x01)); then echo "$name"; fi
  done)
  read_only=${read_only%%$'\n'*}
  [ -n "$read_only" ] || fail "s17: no carried file is read-only"
  stop_prefix
  for file in "$read_only" README.TXT; do
    chmod u+w "$(on_c "$target")/$file"
    echo "an earlier version" >"$(on_c "$target")/$file"
  done
  chmod a-w "$(on_c "$target")/$read_only"
  traced_run s17 "$setup" /S '/LOG=C:\over.log' "/D=$target"
  expect_transcript s17 "exit code 0"
  check_item "$target\\QVTX.EXE"
  stop_prefix
  check_installed "$(on_c "$target")"
  check_recorded "$target"
  expect_log s17 'C:\over.log' "$(started_line "$setup" /S '/LOG=C:\over.log' "/D=$target")
Target directory: $target
$(installed_lines "$target" | sed 's/^Installed: \(.*\\TARNZIP\.SET\)$/Kept as it was: \1/')
$recorded_line
$group_line
$success_line"
  check_branches "$out/s17.trace"
}
