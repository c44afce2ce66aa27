# The checks the tmux tests share; sourced by them, with `tmx` (tmux on the
# test's own server) defined first. `session` names the tmux session a
# failure is reported for; `failures` counts them.

failures=0
session=
fail() {
  echo "FAIL [$session]: $*"
  echo "--- pane:"
  tmx capture-pane -p -t "$session" 2>/dev/null
  echo "---"
  failures=$((failures + 1))
}

# Polls `command...` every 0.1 s for up to `wait_seconds` (20 unless set).
wait_for() {
  what=$1
  shift
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    if [ "$tries" -ge $((${wait_seconds:-20} * 10)) ]; then
      fail "timed out waiting for $what"
      return 1
    fi
    sleep 0.1
  done
}

pane() { tmx capture-pane -p -N -t "$session"; }
shows() { pane | grep -qF -- "$1"; }
exists() { [ -f "$1" ]; }

# The program has ended with status `expected` and the shell in the pane has
# its terminal back as it was: the modes that the pane noted before and after
# the program (stty -g in $case_dir/before and after, stty -a in before-a and
# after-a) the same, the alternate screen left, the shell's screen from
# before the program back (where the terminal type `term` has an alternate
# screen to give it back), nothing of the program's screen left over, the
# cursor shown.
expect_terminal_restored() {
  expected=$1
  wait_for "the program to end" exists "$case_dir/status" || return
  status=$(cat "$case_dir/status")
  [ "$status" = "$expected" ] || fail "exit status $status, expected $expected"
  cmp -s "$case_dir/before" "$case_dir/after" ||
    fail "terminal modes changed: $(cat "$case_dir/before") -> $(cat "$case_dir/after")"
  cmp -s "$case_dir/before-a" "$case_dir/after-a" ||
    fail "terminal modes changed: $(diff "$case_dir/before-a" "$case_dir/after-a")"
  wait_for "the shell's screen" shows "e2e: shell after" || return
  [ "$(tmx display -p -t "$session" '#{alternate_on}')" = 0 ] || fail "the alternate screen is still on"
  if tput -T "$term" smcup >/dev/null 2>&1; then
    shows "e2e: shell before" || fail "the shell's screen from before the program is not back"
  fi
  shows "USER DATA" && fail "the program's screen is still visible"
  [ "$(tmx display -p -t "$session" '#{cursor_flag}')" = 1 ] || fail "the cursor is still hidden"
}

# The title holds for 3 seconds unless a key is pressed, and the key stays
# in the keyboard buffer for the menu's line: Ctrl+A, which means nothing in
# a line, sent once the title shows, ends the wait and leaves the menu as the
# title's end would. (Should it come before the wait has begun, the title
# merely runs its 3 seconds.)
cut_title() {
  wait_for "the title" shows "* QUIRDEL  SYSTEMS *" && tmx send-keys -t "$session" C-a
}
