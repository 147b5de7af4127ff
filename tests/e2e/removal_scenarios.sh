# Sourced by run_scenarios.sh after unattended_scenarios.sh, whose helpers it
# uses: the removal of an installation by the uninstaller it wrote, unattended
# (the entry's QuietUninstallString) and with its confirmation, and after a
# second installation over the first.

uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnivole'

# created_folders: the folders an installation into a new target makes, in
# the order it makes them, as stored names (backslashes).
created_folders() {
  entries | while IFS='|' read -r attributes _ name; do
    local prefix= part
    IFS=/ read -ra parts <<<"$name"
    local last=$((${#parts[@]} - 1))
    (((0x$attributes & 0x10) != 0)) && last=${#parts[@]}
    for ((i = 0; i < last; i++)); do
      part=${parts[$i]}
      prefix=${prefix:+$prefix\\}$part
      echo "$prefix"
    done
  done | awk '!seen[$0]++'
}

# carried_files: the stored names of the carried files, in archive order.
carried_files() {
  entries | while IFS='|' read -r attributes _ name; do
    if (((0x$attributes & 0x18) == 0)); then echo "${name//\//\\}"; fi
  done
}

# removal_lines TARGET [EDITED]: the log's lines for each listed file and
# folder, EDITED (a stored name) kept as changed with the folders above it.
removal_lines() {
  local target=$1 edited=${2:-} name
  while read -r name; do
    if [ "$name" = "$edited" ]; then
      echo "Kept (changed since it was installed): $target\\$name"
    else
      echo "Removed: $target\\$name"
    fi
  done < <(carried_files)
  while read -r name; do
    if [[ "$edited" == "$name\\"* ]]; then
      echo "Kept (not empty): $target\\$name"
    else
      echo "Removed: $target\\$name"
    fi
  done < <(created_folders | tac)
}

# check_uninstall_entry TARGET: the entry's values, read with Wine's reg in
# the running prefix; EstimatedSize is the carried files and the uninstaller
# in KiB, rounded up.
check_uninstall_entry() {
  local target=$1 bytes kib seen
  bytes=$(carried_files | while read -r name; do stat -c %s "$payload/${name//\\//}"; done |
    awk '{ sum += $1 } END { print sum }')
  bytes=$((bytes + $(stat -c %s "$(on_c "$target")/UNINSTAL.EXE")))
  kib=$(((bytes + 1023) / 1024))
  seen=$("$wine" reg query "$uninstall_key" 2>&1 | tr -d '\r' | sed -n 's/^    //p' | sort)
  printf '%s\n' "$seen" >"$out/$2-entry.transcript"
  expect_transcript "$2-entry" "$(sort <<EOT
DisplayName    REG_SZ    QV Tarnivole
DisplayVersion    REG_SZ    2.21
InstallLocation    REG_SZ    $target
UninstallString    REG_SZ    "$target\\UNINSTAL.EXE"
QuietUninstallString    REG_SZ    "$target\\UNINSTAL.EXE" /S
EstimatedSize    REG_DWORD    $(printf '0x%x' "$kib")
NoModify    REG_DWORD    0x1
NoRepair    REG_DWORD    0x1
EOT
)"
}

# quiet_uninstall_string: the entry's QuietUninstallString in the running prefix.
quiet_uninstall_string() {
  "$wine" reg query "$uninstall_key" /v QuietUninstallString 2>&1 | tr -d '\r' |
    sed -n 's/^    QuietUninstallString    REG_SZ    //p'
}

# wait_for_cleanup NAME TARGET [gone]: the uninstaller's copy deletes
# UNINSTAL.EXE and UNINSTAL.LST (and with gone, the whole target) once the
# uninstaller has ended.
wait_for_cleanup() {
  local folder
  folder=$(on_c "$2")
  for _ in $(seq 600); do
    if [ ! -e "$folder/UNINSTAL.EXE" ] && [ ! -e "$folder/UNINSTAL.LST" ] &&
      { [ -z "${3:-}" ] || [ ! -e "$folder" ]; }; then
      sleep 1  # its last steps after the deletes
      return 0
    fi
    sleep 0.1
  done
  fail "$1: the uninstaller's copy did not finish in $2: $(ls -A "$folder" 2>&1 | head -5)"
}

# pending_copy NAME: the uninstaller's copy left in the temporary folder (a
# path below drive_c, one line), which must be scheduled for deletion at the
# next restart: Wine keeps the pending deletes in system.reg, as Windows does
# (PendingFileRenameOperations, UTF-16 text written as hex bytes).
pending_copy() {
  local copy name pending
  copy=$(cd "$WINEPREFIX/drive_c" && find ./users -path '*/Temp/TVU*' -o -path '*/Temp/tvu*')
  [ "$(grep -c . <<<"$copy")" = 1 ] || fail "$1: not one copy of the uninstaller in Temp: [$copy]"
  name=${copy##*/}
  pending=$(awk '/^"PendingFileRenameOperations"=/ { on = 1 } on { print; if (!/\\$/) exit }' \
    "$WINEPREFIX/system.reg" | perl -ne 'while (/([0-9a-f]{2}),/g) { $c = hex $1; print chr $c if $c }
      print $1 if /=str\(7\):"(.*)"/')
  grep -qiF "$name" <<<"$pending" ||
    fail "$1: the copy $name is not to be deleted at the next restart: [$pending]"
  echo "$copy"
}

# no_records: neither the directory record nor the uninstall entry is left.
no_records() {
  check_recorded ''
  ! grep -qF '[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnivole]' \
    "$WINEPREFIX/user.reg" || fail "$1: the uninstall entry is still there"
}

# After a complete removal: no group item, no records, and the user's files
# (but for the uninstaller's pending copy in the temporary folder) as listed
# in before. Stops the prefix.
expect_nothing_left() {
  local name=$1 before=$2 after=$3 copy
  stop_prefix
  no_item
  no_records "$name"
  copy=$(pending_copy "$name")
  list_user_files | grep -vxF "$copy" >"$after"
  diff -u "$before" "$after" >"$out/$name-left.diff" ||
    fail "$name: the removal left something behind: $(cat "$out/$name-left.diff")"
}

# ---- scenario 23: the quiet removal keeps what the user changed or added ----
# Installed with /S; one installed file in a folder edited, a file of the
# user's added to the target; then the entry's QuietUninstallString with a
# log, under the whole-screen watch.
scenario_23() {
  fresh_prefix 23
  local target='C:\Remove Me' before=$work/s23-before.txt after=$work/s23-after.txt edited quiet
  list_user_files >"$before"
  run_watched s23-install "$setup" /S "/D=$target"
  expect_transcript s23-install "exit code 0"
  check_uninstall_entry "$target" s23
  quiet=$(quiet_uninstall_string)
  [ "$quiet" = "\"$target\\UNINSTAL.EXE\" /S" ] || fail "s23: QuietUninstallString is [$quiet]"
  edited=$(carried_files | awk '/\\/ && !found { print; found = 1 }')
  echo "edited by the user" >>"$(on_c "$target\\$edited")"
  echo "the user's own" >"$(on_c "$target\\MINE.TXT")"
  # As a deployment tool runs it: the program in quotes, then its switches.
  local program=${quiet#\"}
  program=${program%%\"*}
  "$wine" "$tools/unattended_watch.exe" --whole-screen "$program" ${quiet##*\" } \
    '/LOG=C:\remove.log' >"$out/s23.transcript" 2>&1 || true
  expect_transcript s23 "exit code 0"
  wait_for_cleanup s23 "$target"
  stop_prefix
  no_item
  no_records s23
  grep -q "edited by the user" "$(on_c "$target\\$edited")" || fail "s23: the edited file is gone"
  list_user_files >"$after"
  local folder=${edited%\\*} expected copy
  copy=$(pending_copy s23)
  expected=$( (cat "$before"; echo "$copy"; echo "./Remove Me"; echo "./Remove Me/MINE.TXT"
    echo "./Remove Me/${edited//\\//}"; echo "./remove.log"
    while [ "$folder" != "$edited" ] && [ -n "$folder" ]; do
      echo "./Remove Me/${folder//\\//}"
      [[ "$folder" == *\\* ]] && folder=${folder%\\*} || folder=$edited
    done) | sort)
  diff -u <(echo "$expected") "$after" >"$out/s23-left.diff" ||
    fail "s23: the removal left or touched other files than the user's: $(cat "$out/s23-left.diff")"
  expect_log s23 'C:\remove.log' "Removal started DATE: QV Tarnivole 2.21, command line: \"$program\" /S /LOG=C:\\remove.log
Target directory: $target\\
$(removal_lines "$target" "$edited")
Program group Tarnivole: removed
Records removed: HKCU\\Software\\Tarnivole
Removed once this program has ended: UNINSTAL.EXE
Exit code 0: QV Tarnivole has been removed."
}

# ---- scenario 24: the removal a person starts, with its confirmation --------
# Installed with the dialog (so the group is the Program Manager's); No
# removes nothing, Yes removes everything, the target too, and says so.
scenario_24() {
  fresh_prefix 24
  local target='C:\Asked' before=$work/s24-before.txt after=$work/s24-after.txt
  list_user_files >"$before"
  drive s24-install "$setup" find type "$target" ok
  expect_transcript s24-install "$opening
typed [$target]
$success
dialog closed
exit code 0"
  check_item "$target\\QVTX.EXE"
  local question="box [QV Tarnivole] [Remove QV Tarnivole and all of its files?] icon [question]"
  drive s24-no "$target\\UNINSTAL.EXE" box no
  expect_transcript s24-no "$question
exit code 10"
  check_item "$target\\QVTX.EXE"
  drive s24 "$target\\UNINSTAL.EXE" box yes box ok
  expect_transcript s24 "$question
box [QV Tarnivole] [QV Tarnivole has been removed.] icon [information]
exit code 0"
  wait_for_cleanup s24 "$target" gone
  expect_nothing_left s24 "$before" "$after"
}

# ---- scenario 25: a second installation over the first, then the removal ----
scenario_25() {
  fresh_prefix 25
  local target='C:\Twice' before=$work/s25-before.txt after=$work/s25-after.txt
  list_user_files >"$before"
  run_watched s25-first "$setup" /S "/D=$target"
  run_watched s25-second "$setup" /S "/D=$target"
  expect_transcript s25-first "exit code 0"
  expect_transcript s25-second "exit code 0"
  check_uninstall_entry "$target" s25
  run_watched s25 "$target\\UNINSTAL.EXE" /S
  expect_transcript s25 "exit code 0"
  wait_for_cleanup s25 "$target" gone
  expect_nothing_left s25 "$before" "$after"
}
