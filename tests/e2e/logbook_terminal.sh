#!/bin/sh
# The progress view the way a person calls it: `vornak20 --logbook` into a
# pipe (80 columns; ASCII in the C locale, block characters in a UTF-8 one),
# in a terminal of 120 columns under tmux (the chart takes the width), with
# a damaged line (named, and the other workouts shown), and `--export-tcx`
# twice.
#
# Usage: logbook_terminal.sh VORNAK20
# Exit status 0: passed, 1: failed, 77: skipped (no tmux).
set -u
here=$(cd "$(dirname "$0")" && pwd)
# expect_arguments, absolute.
. "$here/script_arguments.sh"
expect_arguments 1 1 VORNAK20 $#
program=$(absolute "$1")
# work, tmx, term; skips without tmux.
work_name=vornak-logbook
. "$here/tmux_session.sh"
# fail, wait_for, pane, shows, exists.
. "$here/tmux_checks.sh"
cd "$work" || exit 1

# 150 workouts, one a day from 1 May 1990, the pulse wandering through the zone.
{
  echo "start,name,age,level,tension,rate,repetitions,work_minutes,rest_minutes,beats_15s,pulse_bpm,zone_lower,zone_upper,level_move,level_after,tension_after,length_s"
  i=0
  while [ $i -lt 150 ]; do
    day=$((i % 30 + 1)); month=$((i / 30 + 5)); beats=$((30 + i * 7 % 13))
    printf '1990-%02d-%02dT18:00:00+02:00,Anna,41,3,2,20,5,2,1,%d,%d,126,162,same,3,2,900\n' \
      "$month" "$day" "$beats" $((beats * 4))
    i=$((i + 1))
  done
} >vornak20-logbook.csv

# The widest line of standard input in characters (awk may count bytes).
widest() { LC_ALL=C.UTF-8 sed 's/./x/g' | awk '{ n = length($0); if (n > w) w = n } END { print w }'; }
# The length in characters of the first line that starts with $1.
line_length() { grep -m1 -- "^$1" | LC_ALL=C.UTF-8 sed 's/./x/g' | awk '{ print length($0) }'; }

LC_ALL=C "$program" --logbook >ascii.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] || fail "--logbook into a pipe: status $status, $(cat err.txt)"
[ "$(widest <ascii.txt)" -le 80 ] || fail "the ASCII view is wider than 80 columns"
LC_ALL=C grep -q '[^ -~]' ascii.txt && fail "the C locale got more than ASCII"
grep -q '^    +-' ascii.txt || fail "no ASCII chart in the C locale"
[ "$(line_length '    +-' <ascii.txt)" -eq 80 ] ||
  fail "the chart does not take the 80 columns of a pipe"

LC_ALL=C.UTF-8 "$program" --logbook >unicode.txt 2>err.txt || fail "--logbook in a UTF-8 locale: $(cat err.txt)"
grep -q '└─' unicode.txt || fail "no block characters in a UTF-8 locale"
[ "$(widest <unicode.txt)" -le 80 ] || fail "the Unicode view is wider than 80 columns"

# In a terminal of 120 columns the chart's rule runs the whole width.
session=wide
tmx new-session -d -s wide -x 120 -y 60 \
  "cd '$work' && LC_ALL=C.UTF-8 TERM=xterm-256color '$program' --logbook >/dev/tty; echo \"e2e: status \$?\"; exec sleep 3600"
if wait_for "the view" shows "e2e: status"; then
  shows "e2e: status 0" || fail "--logbook in a terminal failed"
  rule=$(pane | line_length '    └')
  [ "${rule:-0}" -eq 120 ] || fail "the chart's rule is ${rule:-0} columns in a terminal of 120"
fi

"$program" --export-tcx tcx >out.txt 2>err.txt || fail "--export-tcx: $(cat err.txt)"
[ "$(ls tcx | wc -l)" -eq 150 ] || fail "$(ls tcx | wc -l) TCX files for 150 workouts"
"$program" --export-tcx tcx >out.txt 2>err.txt || fail "--export-tcx again: $(cat err.txt)"
grep -q "Wrote 0 TCX files to tcx; 150 already there, left alone" out.txt || fail "the second export: $(cat out.txt)"
if command -v xmllint >/dev/null 2>&1; then
  xmllint --noout tcx/*.tcx || fail "a TCX file is not well-formed"
fi

# A damaged line is named and left out; the other workouts are shown.
echo '1990-10-01T18:00:00+02:00,Anna,41,3,2,20,5,2,1,x' >>vornak20-logbook.csv
LC_ALL=C "$program" --logbook >out.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] || fail "a log with a damaged line gave status $status"
[ "$(cat err.txt)" = "vornak20: vornak20-logbook.csv, line 152: 17 fields expected, 10 found" ] ||
  fail "the damaged line is not named: $(cat err.txt)"
cmp -s out.txt ascii.txt || fail "the view of a log with a damaged line differs from the whole log's"

[ "$failures" -eq 0 ] || exit 1
echo "logbook views passed"
