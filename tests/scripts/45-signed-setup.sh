#!/usr/bin/env bash
# Stage: signed setups. Both SETUP.EXE files (made by the stage 20-setup-exe)
# are signed with osslsigncode and a throwaway certificate made here, which
# appends a certificate table after the archive. Each signed file must verify,
# list like the unsigned one and unpack to the staged payload with every
# checksum good: natively for both, and with the Windows build under Wine for
# the x86_64 one.
# Env: TV_NATIVE_BUILD, TV_WIN64_BUILD, TV_WIN32_BUILD, TV_WINE, WINEPREFIX.
set -euo pipefail

native=$TV_NATIVE_BUILD/tools/tvsfx/tvsfx
windows=$TV_WIN64_BUILD/tools/tvsfx/tvsfx.exe
source "$(dirname "$0")/../../scripts/lib/stage-checks"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Tarnivole throwaway signer" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>"$work/openssl.log" ||
  { cat "$work/openssl.log" >&2; exit 1; }

# The Windows form of a host path, through Wine's drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# check_signed BUILD OBJDUMP [WINDOWS_TVSFX]
check_signed() {
  local build=$1 objdump=$2 tvsfx_exe=${3:-}
  local setup=$build/SETUP.EXE name
  name=$(basename "$build")
  local signed=$work/$name/SETUP.EXE
  mkdir -p "$work/$name"
  osslsigncode sign -certs "$work/cert.pem" -key "$work/key.pem" -n "QV Tarnivole" -h sha256 \
    -in "$setup" -out "$signed" >"$work/$name/sign.log" 2>&1 || {
    fail "$name: osslsigncode sign: $(tail -3 "$work/$name/sign.log")"
    return
  }
  osslsigncode verify -CAfile "$work/cert.pem" -in "$signed" >"$work/$name/verify.log" 2>&1 ||
    fail "$name: the signature does not verify: $(tail -3 "$work/$name/verify.log")"

  # The certificate table (security directory: file offset and size) follows
  # the whole unsigned file and ends the signed one.
  local table
  table=$("$objdump" -p "$signed" | awk '/Security Directory/ { print $3, $4 }')
  read -r offset size <<<"$table"
  [ -n "$table" ] && ((16#$offset >= $(stat -c %s "$setup"))) &&
    ((16#$offset + 16#$size == $(stat -c %s "$signed"))) ||
    fail "$name: no certificate table after the archive: [$table]"

  "$native" list "$signed" >"$work/$name/signed.list" || fail "$name: list of the signed setup"
  "$native" list "$setup" >"$work/$name/unsigned.list"
  diff "$work/$name/unsigned.list" "$work/$name/signed.list" >/dev/null ||
    fail "$name: the signed setup lists other entries than the unsigned one"
  "$native" test "$signed" >"$work/$name/test.out" || fail "$name: tvsfx test of the signed setup"
  "$native" extract "$signed" "$work/$name/native" >/dev/null || fail "$name: native extract"
  diff -r "$build/demo-payload" "$work/$name/native" >/dev/null ||
    fail "$name: the signed setup unpacks natively to other files than its payload"

  [ -n "$tvsfx_exe" ] || return 0
  local at
  at=$(windows_path "$signed")
  "$TV_WINE" "$tvsfx_exe" list "$at" 2>/dev/null | tr -d '\r' >"$work/$name/wine.list" ||
    fail "$name: list under Wine"
  diff "$work/$name/unsigned.list" "$work/$name/wine.list" >/dev/null ||
    fail "$name: under Wine the signed setup lists other entries"
  "$TV_WINE" "$tvsfx_exe" test "$at" >/dev/null 2>&1 || fail "$name: tvsfx test under Wine"
  "$TV_WINE" "$tvsfx_exe" extract "$at" "$(windows_path "$work/$name/wine")" >/dev/null 2>&1 ||
    fail "$name: extract under Wine"
  diff -r "$build/demo-payload" "$work/$name/wine" >/dev/null ||
    fail "$name: the signed setup unpacks under Wine to other files than its payload"
}

check_signed "$TV_WIN64_BUILD" x86_64-w64-mingw32-objdump "$windows"
check_signed "$TV_WIN32_BUILD" i686-w64-mingw32-objdump
chmod -R u+w "$work"
finish_stage 45-signed-setup "signed x86_64 and i686 setups list, test and unpack as unsigned"
