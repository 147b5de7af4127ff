# Sourced by run_scenarios.sh after unattended_scenarios.sh, whose helpers it
# uses: what an administrator relies on beyond /S itself. Few prefixes, many
# runs in each, since a prefix costs more than a run.

# ---- scenario 21: switches that end the run before anything is installed ----
# An unknown switch (no window, exit 5), /? (the usage box, exit 0), a log
# that cannot be opened (exit 6, nothing written anywhere) and a relative
# target (exit 4, said in the log); the disk and the registry stay as they were.
scenario_21() {
  fresh_prefix 21
  local before=$work/s21-before.txt after=$work/s21-after.txt
  list_user_files >"$before"
  run_watched s21-unknown "$setup" /S -S
  expect_transcript s21-unknown "exit code 5"
  run_watched s21-help "$setup" /help /S
  expect_transcript s21-help "window [#32770] [QV Tarnivole]
exit code 0"
  run_watched s21-log "$setup" /S '/LOG=C:\NoSuchFolder\setup.log' '/D=C:\LogFailed'
  expect_transcript s21-log "exit code 6"
  run_watched s21-relative "$setup" /VERYSILENT '/LOG=C:\relative.log' '/DIR=relative\dir'
  expect_transcript s21-relative "exit code 4"
  stop_prefix
  list_user_files | grep -vx './relative.log' >"$after"
  diff -u "$before" "$after" >"$out/s21-created.diff" ||
    fail "s21: a refused run changed the disk: $(cat "$out/s21-created.diff")"
  check_recorded ''
  no_item
  expect_log s21 'C:\relative.log' "$(started_line "$setup" /VERYSILENT '/LOG=C:\relative.log' '/DIR=relative\dir')
Cannot create path: relative\\dir (not a full path)
Exit code 4: the target directory could not be created."
}

# ---- scenario 22: the Inno Setup spellings, nothing on the whole screen -----
# /VERYSILENT with a quoted /DIR= before /LOG=: the files, the record and the
# group's item as with /S, and no window of any process, during the run or
# after it.
scenario_22() {
  fresh_prefix 22
  local target='C:\Inno Target'
  "$wine" "$tools/unattended_watch.exe" --whole-screen "$setup" /VERYSILENT "/DIR=\"$target\"" \
    '/log=C:\inno.log' >"$out/s22.transcript" 2>&1 || true
  expect_transcript s22 "exit code 0"
  check_item "$target\\QVTX.EXE"
  stop_prefix
  check_installed "$(on_c "$target")"
  check_recorded "$target"
  expect_log s22 'C:\inno.log' "$(started_line "$setup" /VERYSILENT "/DIR=\"$target\"" '/log=C:\inno.log')
Target directory: $target
$(installed_lines "$target")
$recorded_line
$group_line
$success_line"
}
