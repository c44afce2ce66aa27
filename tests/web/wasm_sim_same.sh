#!/bin/sh
# The simulator compiled to WebAssembly and run by node against the native
# simulator, script by script (tests/web/scripts): the same screens and
# states, the same tone log to the microsecond, the same exit status, and the
# same profile and workout log, byte for byte. The core's arithmetic, single
# precision included, must not differ between the two.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/script_arguments.sh"
. "$here/page_built.sh"
expect_arguments 3 3 "NATIVE_SIM WASM_SIM_JS PICTURE_FILE" $#
native=$(absolute "$1")
wasm=$(absolute "$2")
pictures=$(absolute "$3")
require_web_file "$wasm"
command -v node >/dev/null 2>&1 || { echo "SKIPPED: no node"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

run_in() {  # FOLDER SCRIPT PROGRAM...
  folder=$1 script=$2
  shift 2
  mkdir -p "$folder"
  cp "$pictures" "$folder/vornak20.pic"
  status=0
  (cd "$folder" && "$@" --tones tones.txt "$script" >out.txt 2>&1) || status=$?
  echo "$status" >"$folder/status"
  rm "$folder/vornak20.pic"
}

for script in "$here"/scripts/*.sim; do
  name=$(basename "$script" .sim)
  run_in "$work/$name/native" "$script" "$native"
  run_in "$work/$name/wasm" "$script" node "$wasm"
  if diff -r "$work/$name/native" "$work/$name/wasm" >"$work/$name.diff"; then
    echo "ok: $name ($(wc -l <"$work/$name/native/tones.txt") tones, exit status $(cat "$work/$name/native/status"))"
  else
    echo "FAILED: $name differs between the native and the WebAssembly simulator:"
    head -40 "$work/$name.diff"
    failed=1
  fi
done
exit "$failed"
