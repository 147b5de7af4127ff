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
  run_watched s21-log "$setup" /S '/LOG=C:\No Such Folder\setup.log' '/D=C:\LogFailed'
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
