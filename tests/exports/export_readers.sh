#!/bin/sh
# The FIT and TCX exports read by the FIT SDK for JavaScript and by
# sports-lib (see CMakeLists.txt here). Without npm the test is skipped,
# unless VORNAK_REQUIRE_WEB is set (tools/run-tests sets it), where it fails.
#
# usage: export_readers.sh SOURCE_DIR READERS_DIR SIMULATOR PROGRAM PICTURES
set -eu
if [ "$#" -ne 5 ]; then
  echo "usage: $0 SOURCE_DIR READERS_DIR SIMULATOR PROGRAM PICTURES" >&2
  exit 2
fi
source_dir=$1
readers=$2
simulator=$3
program=$4
pictures=$5
here="$source_dir/tests/exports"
if ! command -v npm >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
  [ -n "${VORNAK_REQUIRE_WEB:-}" ] && { echo "no node and npm to read the exports with" >&2; exit 1; }
  echo "SKIPPED: no node and npm"
  exit 77
fi

# The readers, as the lock file pins them.
mkdir -p "$readers"
if [ ! -d "$readers/node_modules" ] || ! cmp -s "$here/package-lock.json" "$readers/package-lock.json"; then
  cp "$here/package.json" "$here/package-lock.json" "$readers/"
  (cd "$readers" && npm ci --no-audit --no-fund --loglevel=error)
fi
cp "$here"/*.mjs "$readers/"

node "$readers/read_goldens.mjs" "$source_dir/tests/golden"

# A workout on the simulated PC with a strap whose rate changes, loses its
# contact and comes back with RR intervals; then both exports.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$pictures" "$work/vornak20.pic"
. "$source_dir/tests/support/new_profile_script.sh"
{
  new_profile_script Anna 30
  printf '%s\n' 'heart-rate 118' 'until SELECTION:? ' 'type s' 'key Enter' 'until STROKE' 'wait 30' \
    'heart-rate 141' 'wait 45' 'heart-rate no-contact' 'wait 20' 'heart-rate rr 480' 'until REST' \
    'heart-rate 126' 'until # BEATS =? ' 'key Enter' 'until SELECTION:? ' 'type x' 'key Enter'
} >"$work/workout.sim"
(cd "$work" && "$simulator" --heart-rate workout.sim >/dev/null)
(cd "$work" && "$program" --export-fit fit --export-tcx tcx)
node "$readers/read_program_exports.mjs" "$work"
