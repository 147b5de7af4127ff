#!/usr/bin/env bash
# Stage: what configure tells a maker about the setup stubs. The maker
# preset's configure, and the configure of a stub build as the native build
# runs it (the i686 toolchain, no tests, no stubs of its own), must not say
# that tvsfx goes without a stub it builds; a build that asks for stubs
# where it cannot make them says so once per machine.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/scripts/lib/stage-checks"

configure() {  # configure NAME ARGS...: the configure output in $work/NAME.log
  local name=$1
  shift
  cmake -S "$repo" -B "$work/$name" -G Ninja "$@" >"$work/$name.log" 2>&1 ||
    fail "configure $name: $(tail -3 "$work/$name.log")"
}

configure maker -DCMAKE_BUILD_TYPE=Release -DTV_BUILD_TESTS=OFF
configure stub -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DTV_BUILD_TESTS=OFF -DTV_SETUP_STUBS=OFF
for name in maker stub; do
  grep -q "without the .* setup stub" "$work/$name.log" &&
    fail "$name configure says a stub is missing: $(grep "setup stub" "$work/$name.log")"
done
# A cross build asked for stubs cannot make them, and says so.
configure cross -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DTV_BUILD_TESTS=OFF
[ "$(grep -c "tvsfx without the .* setup stub" "$work/cross.log")" = 2 ] ||
  fail "a cross build does not name both missing stubs"

finish_stage 55-maker-configure "configure names no stub it builds as missing"
