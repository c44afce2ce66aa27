#!/bin/sh
# The simulator runner with a workout log it cannot write (a folder stands
# where the file would be): the run ends as usual, and the failure is told
# once on standard error after the program has ended.
set -eu
sim=$1
pictures=$2
# new_profile_script.
. "$(cd "$(dirname "$0")" && pwd)/../support/new_profile_script.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
cp "$pictures" vornak20.pic
mkdir vornak20-logbook.csv
{
  new_profile_script Anna 30
  cat <<'END'
until SELECTION:? 
type s
key Enter
until # BEATS =? 
type 35
key Enter
until SELECTION:? 
screen
type x
key Enter
END
} >script
status=0
"$sim" script >out 2>err || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; cat out err; exit 1; }
expected="vornak20-sim: the workout log was not written: vornak20-logbook.csv is no regular file; it is left alone; 1 workout is missing from it (the profile was saved as usual)"
[ "$(cat err)" = "$expected" ] || { echo "standard error:"; cat err; exit 1; }
grep -q "Lt.DATE: 07-15-1990" out || { echo "the workout was not saved"; cat out; exit 1; }
echo "told once, after the end"
