#!/bin/sh
# Two copies of the program on one profile folder, the way a person gets them
# (a second terminal, or the desktop menu once more): the second one says so
# and ends with status 1 before it shows anything or touches a file, while
# the logbook's view runs beside the first. Once the first has ended, by its
# menu or killed outright, the folder is free again.
#
# Usage: second_copy.sh VORNAK20 PICTURES
# Exit status 0: passed, 1: failed, 77: skipped (no tmux).
set -u
here=$(cd "$(dirname "$0")" && pwd)
# expect_arguments, absolute.
. "$here/script_arguments.sh"
expect_arguments 2 2 "VORNAK20 PICTURES" $#
program=$(absolute "$1")
pictures=$(absolute "$2")
# work, tmx, term; skips without tmux.
work_name=vornak-second-copy
. "$here/tmux_session.sh"
# fail, wait_for, pane, shows, exists, cut_title.
. "$here/tmux_checks.sh"
profile=$work/profile
mkdir "$profile" && cp "$pictures" "$profile/" || exit 1

# A copy in a pane of its own, its exit status shown when it ends.
start_copy() {
  session=$1
  tmx new-session -d -s "$session" -x 80 -y 25 \
    "cd '$profile' && unset DISPLAY WAYLAND_DISPLAY && TERM=$term '$program' --terminal; echo \"e2e: status \$?\"; exec sleep 3600"
}
# A copy that runs: its title cut short, then its menu.
start_running_copy() {  # SESSION WHAT
  start_copy "$1" && cut_title && wait_for "$2" shows "SELECTION:?"
}

# What a second copy could change: the folder's names, sizes and bytes.
snapshot() { (cd "$profile" && ls -ldA --time-style=+%s.%N . ./* && cat ./* | cksum); }

start_running_copy first "the first copy's menu" || exit 1
before=$(snapshot)

# From a second terminal: the message, status 1, and the terminal untouched.
start_copy second
session=second
if wait_for "the second copy's end" shows "e2e: status"; then
  shows "e2e: status 1" || fail "the second copy did not end with status 1"
  tmx capture-pane -p -J -t second | grep -qF "another copy of the program is already running with the profile in this folder" ||
    fail "the second copy did not say why"
  shows "SELECTION:?" && fail "the second copy showed the program"
fi
# Without a terminal, as from the desktop menu.
(cd "$profile" && "$program" --terminal </dev/null >"$work/out" 2>"$work/err")
status=$?
session=first
[ "$status" -eq 1 ] || fail "a second copy without a terminal ended with status $status"
grep -q "another copy of the program is already running" "$work/err" || fail "no message: $(cat "$work/err")"
after=$(snapshot)
[ "$after" = "$before" ] || fail "a second copy changed the profile's folder: $before
--- became:
$after"

# The logbook only reads: it runs beside the program.
(cd "$profile" && "$program" --logbook >"$work/out" 2>"$work/err")
grep -q "another copy" "$work/err" && fail "the logbook's view was refused beside the program"
grep -q "no workout has been logged yet" "$work/err" || fail "the logbook's view said: $(cat "$work/err")"

# The first one ends by its menu: the folder is free.
tmx send-keys -t first x Enter
wait_for "the first copy's end" shows "e2e: status 0"
start_running_copy third "a new copy's menu once the first has ended"
# Killed outright, it leaves no lock behind.
tmx kill-session -t third
start_running_copy fourth "a new copy's menu once the last was killed"
tmx send-keys -t fourth x Enter
wait_for "the last copy's end" shows "e2e: status 0"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: a second copy refused, the logbook beside it, the folder free once the first is gone"
