#!/bin/sh
# The program and the simulator runner where Debian's console fonts cannot be
# read: /usr/share/consolefonts is an empty tmpfs in a mount table of the
# test's own, which nobody else sees. The PC's fonts are compiled into the
# programs, so a workout in the simulator and the logbook's chart drawn by
# vornak20 run as usual; neither program even names the fonts' folder.
#
# Usage: without_console_fonts.sh VORNAK20 VORNAK20_SIM PICTURES
# Exit status 0: passed, 1: failed, 77: skipped (no private mount table).
set -eu
program=$1
sim=$2
pictures=$3
# new_profile_script.
. "$(cd "$(dirname "$0")" && pwd)/../support/new_profile_script.sh"
fonts=/usr/share/consolefonts

for binary in "$program" "$sim"; do
  if grep -q "$fonts" "$binary"; then
    echo "$binary names $fonts"
    exit 1
  fi
done

# Runs a command with the fonts' folder empty. Where console-data is not
# installed there is nothing to hide, and the command runs as it is.
if [ -d "$fonts" ]; then
  if [ "$(id -u)" -eq 0 ]; then private="unshare --mount"; else private="unshare --mount --map-root-user"; fi
  # shellcheck disable=SC2016
  hide='mount -t tmpfs -o size=4k,mode=0755 tmpfs "$0" && [ -z "$(ls -A "$0")" ] && exec "$@"'
  if ! $private sh -c "$hide" "$fonts" true 2>/dev/null; then
    echo "SKIP: this machine allows no private mount table with a tmpfs over $fonts"
    exit 77
  fi
  hidden() { $private sh -c "$hide" "$fonts" "$@"; }
else
  hidden() { "$@"; }
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
cp "$pictures" vornak20.pic
{
  new_profile_script Anna 30
  cat <<'END'
until SELECTION:? 
type s
key Enter
until STROKE
shot stroke.png
until # BEATS =? 
type 35
key Enter
until SELECTION:? 
screen
shot home.png
type x
key Enter
END
} >script
status=0
hidden "$sim" script >out 2>err || status=$?
if [ "$status" -ne 0 ]; then
  echo "the simulator ended with status $status:"
  cat out err
  exit 1
fi
grep -q "Lt.DATE: 07-15-1990" out || { echo "the workout was not saved:"; cat out err; exit 1; }
for shot in stroke.png home.png; do
  [ -s "$shot" ] || { echo "no $shot"; exit 1; }
done

status=0
hidden "$program" --folder "$dir" --logbook --png "$dir/chart.png" >out 2>err || status=$?
if [ "$status" -ne 0 ]; then
  echo "vornak20 --logbook --png ended with status $status:"
  cat out err
  exit 1
fi
[ "$(head -c 4 chart.png | od -An -tx1 | tr -d ' ')" = 89504e47 ] || { echo "chart.png is no PNG"; exit 1; }
echo "both programs ran without the console fonts"
