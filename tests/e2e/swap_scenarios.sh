# Sourced by run_scenarios.sh: files and directories swapped while the setup
# program runs, by a program that can write the folders it works in. The
# swaps from the host (mv, ln -s) pass by Wine's share modes, which only
# Windows programs meet.
native_tvsfx=${TV_NATIVE_BUILD:-$repo/build/native}/tools/tvsfx/tvsfx

# pack_setup OUT FOLDER: a setup program on this machine's stub carrying FOLDER.
pack_setup() {
  "$native_tvsfx" pack -q -f --stub "$build/src/shell/setup-stub.exe" -o "$1" "$2" \
    >"$out/pack.log" 2>&1 || fail "cannot pack $2 into $1: $(cat "$out/pack.log")"
}

# ---- scenario 9: SETUP.EXE swapped while its dialog waits -------------------
# While the dialog waits, another program renames SETUP.EXE and puts another
# setup at its name. The running program holds its file without delete
# sharing, so a Windows program's rename is refused; a host program's rename
# passes, and OK still installs the payload the program was started with.
scenario_9() {
  fresh_prefix 9
  local folder=$work/downloads9 go=$work/swapped9 driver
  mkdir -p "$folder" "$work/other9"
  echo "not the payload" >"$work/other9/SWAPPED.TXT"
  pack_setup "$work/other9.exe" "$work/other9"
  cp "$setup" "$folder/SETUP.EXE"
  "$wine" "$tools/setup_driver.exe" "$folder/SETUP.EXE" find \
    rename "$folder/SETUP.EXE" "$folder/RENAMED.EXE" wait-file "$go" type 'C:\TARNIVOL' ok \
    registry >"$out/s9.transcript" 2>&1 &
  driver=$!
  wait_for_line "$out/s9.transcript" ready
  [ -f "$folder/SETUP.EXE" ] && [ ! -e "$folder/RENAMED.EXE" ] ||
    fail "s9: SETUP.EXE was renamed while it ran"
  mv "$folder/SETUP.EXE" "$folder/RENAMED.EXE"
  cp "$work/other9.exe" "$folder/SETUP.EXE"
  touch "$go"
  wait "$driver" || true
  expect_transcript s9 "$opening
rename refused
ready
typed [C:\\TARNIVOL]
$success
dialog closed
registry [C:\\TARNIVOL]
exit code 0"
  stop_prefix
  check_installed "$(on_c 'C:\TARNIVOL')"
  [ ! -e "$(on_c 'C:\TARNIVOL\SWAPPED.TXT')" ] || fail "s9: the other setup's payload was installed"
  check_recorded 'C:\TARNIVOL'
}

# ---- scenario 26: a directory below the target swapped for a link -----------
# SETUP.EXE /S installs a payload whose files lie four folders deep while a
# host program renames the files' folder below the target again and again and
# puts a link to a folder outside in its place for a moment. In each of 20
# runs nothing may appear outside; a run may end with 1 when it meets the
# link on its way, or with 0 when it was not disturbed (the files then lie
# below the target, some in the folder's moved copies).
swap_runs=20
# The swapper: ARGV way, outside, stop file. Prints the number of swaps.
swapper='my ($way, $outside, $stop) = @ARGV;
my ($moved, $swaps) = (0, 0);
until (-e $stop) {
  if (-d $way && !-l $way && rename $way, "$way.$moved") {
    symlink $outside, $way;
    $swaps++;
    select undef, undef, undef, 0.0002;
    unlink $way;
    rename "$way.$moved", $way or $moved++;
  }
  select undef, undef, undef, 0.0005;
}
print "$swaps\n";'
scenario_26() {
  fresh_prefix 26
  local deep=$work/deep26 outside=$work/outside26 stop=$work/stop26 run status swapper_pid
  local target swaps=0 refused=0 whole=0 number
  mkdir -p "$deep/A/B/C/D" "$outside"
  for number in $(seq -w 1 60); do echo "file $number of the deep folder" >"$deep/A/B/C/D/F$number.TXT"; done
  pack_setup "$work/deep26.exe" "$deep"
  for run in $(seq "$swap_runs"); do
    target=$(on_c "C:\\RACE$run")
    rm -f "$stop"
    perl -e "$swapper" "$target/A/B/C/D" "$outside" "$stop" >"$out/s26-swaps-$run.txt" &
    swapper_pid=$!
    status=0
    "$wine" "$work/deep26.exe" /S "/D=C:\\RACE$run" >"$out/s26-run-$run.txt" 2>&1 || status=$?
    touch "$stop"
    wait "$swapper_pid"
    swaps=$((swaps + $(cat "$out/s26-swaps-$run.txt")))
    case $status in
      0) whole=$((whole + 1)) ;;
      1) refused=$((refused + 1)) ;;
      *) fail "s26: run $run ended with $status" ;;
    esac
    [ -z "$(ls -A "$outside")" ] ||
      fail "s26: run $run created outside the target: $(cd "$outside" && find . -mindepth 1 | head -5)"
  done
  [ "$swaps" -gt 0 ] || fail "s26: the folder was never swapped"
  echo "s26: $swap_runs runs, $swaps swaps, nothing outside; $whole runs installed, $refused met a link"
}
