#!/bin/sh
# End to end through a real terminal: vornak20 stopped and continued by the
# shell's job control. An interactive shell in a detached tmux session of
# 80 x 25 starts the program through a wrapper script (so that the whole
# job, not the program alone, has to stop); then:
#   1. at the menu, with "x" typed, Ctrl+Z: the shell's prompt, its terminal
#      modes (stty -g) and its screen back, the cursor shown; the terminal
#      made too small meanwhile; `fg`: the request for a larger terminal,
#      and at 80 x 25 the home screen again with the "x" as typed and no
#      character for the Ctrl+Z, which Enter takes: the program ends with 0;
#   2. Ctrl+Z, then `bg`: the program in the background draws nothing over
#      the shell and stops again at once; `fg`: the home screen; X;
#   3. SIGTSTP sent to the program waiting at the menu: the same as Ctrl+Z;
#      `fg`: the home screen; X;
#   4. SIGTSTP sent while the program is busy (as it starts to read its
#      pictures after the title): the shell and its modes back;
#      `fg`, then SIGTERM: the modes as before once more.
#
# Usage: terminal_suspend.sh VORNAK20 PICTURES
# PICTURES is the program's vornak20.pic.
# Exit status 0: passed, 1: failed, 77: skipped (no tmux).
set -u

here=$(cd "$(dirname "$0")" && pwd)
# expect_arguments, absolute.
. "$here/script_arguments.sh"
expect_arguments 2 2 "VORNAK20 PICTURES" $#
program=$(absolute "$1")
pictures=$(absolute "$2")
# work, tmx, term; skips without tmux.
work_name=vornak-suspend
. "$here/tmux_session.sh"

# The job the shell runs: a wrapper that starts the program (its process id
# written down first) and, once it has ended, notes the terminal's modes and
# the exit status.
cat >"$work/job.sh" <<'JOB'
case_dir=$1
sh -c 'echo $$ >"$1/pid"; exec "$2"' sh "$case_dir" "$2"
status=$?
stty -g >"$case_dir/after"
echo "$status" >"$case_dir/status"
JOB

# fail, wait_for, pane, shows, exists, cut_title: the checks the tmux tests
# share.
. "$here/tmux_checks.sh"
row() { pane | sed -n "${1}p"; }
program_pid() { cat "$case_dir/pid"; }
# Whether the program is being traced.
traced() { [ "$(sed -n 's/^TracerPid:[[:space:]]*//p' "/proc/$(program_pid)/status" 2>/dev/null)" -gt 0 ] 2>/dev/null; }
# The program's process state (T: stopped), from /proc.
stopped() { [ "$(sed 's/.*) //' "/proc/$(program_pid)/stat" 2>/dev/null | cut -c1)" = T ]; }

# Types `command` at the shell's prompt and waits until it has run (a mark
# file it leaves).
at_shell() {
  rm -f "$case_dir/done"
  tmx send-keys -t "$session" -l "$1; : >'$case_dir/done'" && tmx send-keys -t "$session" Enter &&
    wait_for "the shell to run '$1'" exists "$case_dir/done"
}

# Starts an interactive shell with job control in a new session, the picture
# file made by `pictures_of`; the shell notes its terminal's modes and starts
# the job; cuts the title short unless `awaited` is the title, and returns
# once `awaited` shows.
start_case() {
  session=$1
  pictures_of=$2
  awaited=$3
  case_dir=$work/$session
  mkdir -p "$case_dir/run"
  "$pictures_of" "$case_dir/run/vornak20.pic" || return 1
  tmx new-session -d -s "$session" -x 80 -y 25 -c "$case_dir/run" \
    "env -u DISPLAY -u WAYLAND_DISPLAY -u ENV TERM='$term' LANG=C.UTF-8 PS1='e2e\$ ' sh -i" || return 1
  wait_for "the shell's prompt" shows 'e2e$' || return 1
  tmx send-keys -t "$session" -l "stty -g >'$case_dir/before'; sh '$work/job.sh' '$case_dir' '$program'" &&
    tmx send-keys -t "$session" Enter || return 1
  [ "$awaited" = "$title" ] || cut_title || return 1
  wait_for "'$awaited'" shows "$awaited"
}
title="* QUIRDEL  SYSTEMS *"
whole_pictures() { cat "$pictures" >"$1"; }

# The job has stopped, and the shell has its terminal back as it was.
expect_stopped() {
  wait_for "the program to stop" stopped || return 1
  wait_for "the shell's prompt" shows 'Stopped' || return 1
  [ "$(tmx display -p -t "$session" '#{alternate_on}')" = 0 ] || fail "the alternate screen is still on"
  [ "$(tmx display -p -t "$session" '#{cursor_flag}')" = 1 ] || fail "the cursor is still hidden"
  shows "USER DATA" && fail "the program's screen is still visible"
  at_shell "stty -g >'$case_dir/stopped'" || return 1
  cmp -s "$case_dir/before" "$case_dir/stopped" ||
    fail "terminal modes while stopped: $(cat "$case_dir/before") -> $(cat "$case_dir/stopped")"
}

expect_row() {  # ROW TEXT: screen row ROW begins with TEXT
  actual=$(row "$1" | cut -c1-${#2})
  [ "$actual" = "$2" ] || fail "row $1: expected '$2', found '$actual'"
}

# The home screen is drawn whole, with `typed` at the prompt.
expect_home_screen() {
  wait_for "the home screen" shows "SELECTION:? $1" || return 1
  expect_row 11 "**** USER DATA ****"
  expect_row 18 "**** MENU SELECTIONS ****"
  expect_row 22 "X - exit the program"
  expected=$(echo "    SELECTION:? $1" | sed 's/ *$//')
  [ "$(row 24 | sed 's/ *$//')" = "$expected" ] || fail "row 24: expected '$expected', found '$(row 24)'"
}

# The program has ended with `expected` status and left the terminal's modes
# as they were.
expect_ended() {
  wait_for "the program to end" exists "$case_dir/status" || return
  status=$(cat "$case_dir/status")
  [ "$status" = "$1" ] || fail "exit status $status, expected $1"
  cmp -s "$case_dir/before" "$case_dir/after" ||
    fail "terminal modes changed: $(cat "$case_dir/before") -> $(cat "$case_dir/after")"
  [ "$(tmx display -p -t "$session" '#{alternate_on}')" = 0 ] || fail "the alternate screen is still on"
}

# 1. Ctrl+Z at the menu prompt after an "x"; the terminal too small while
# the program is stopped; fg; Enter takes the "x" alone.
if start_case key whole_pictures "SELECTION:? "; then
  tmx send-keys -t "$session" x
  wait_for "the x at the prompt" shows "SELECTION:? x" &&
    tmx send-keys -t "$session" C-z &&
    expect_stopped &&
    tmx resize-window -t "$session" -x 20 -y 10 &&
    tmx send-keys -t "$session" fg Enter &&
    wait_for "the request for a larger terminal" shows "enlarge it." &&
    tmx resize-window -t "$session" -x 80 -y 25 &&
    expect_home_screen x &&
    tmx send-keys -t "$session" Enter
  expect_ended 0
fi

# 2. Ctrl+Z, then bg: the program stops again before it draws; fg; X.
if start_case background whole_pictures "SELECTION:? "; then
  tmx send-keys -t "$session" C-z
  if expect_stopped && at_shell bg && wait_for "the program to stop in the background" stopped; then
    shows "USER DATA" && fail "the program drew its screen from the background"
    [ "$(tmx display -p -t "$session" '#{alternate_on}')" = 0 ] || fail "the background program took the screen"
    tmx send-keys -t "$session" fg Enter
    expect_home_screen "" && tmx send-keys -t "$session" x Enter
  fi
  expect_ended 0
fi

# 3. SIGTSTP from outside while the program waits at the menu; fg; X.
if start_case sigtstp whole_pictures "SELECTION:? "; then
  kill -TSTP "$(program_pid)"
  if expect_stopped; then
    tmx send-keys -t "$session" fg Enter
    expect_home_screen "" && tmx send-keys -t "$session" x Enter
  fi
  expect_ended 0
fi

# 4. SIGTSTP while the program is busy far from any wait (strace, attached
# during the title, sends it as the program starts to read its pictures,
# once a key has ended the title); fg; SIGTERM. (Skipped without strace, or
# where it may not attach.)
if ! command -v strace >/dev/null 2>&1; then
  echo "skipped busy: no strace"
elif start_case busy whole_pictures "$title"; then
  strace -qq -o /dev/null -p "$(program_pid)" -e trace=pread64 -e inject=pread64:signal=TSTP:when=1 \
    2>"$case_dir/strace" &
  tracer=$!
  wait_for "strace to attach or give up" eval 'traced || ! kill -0 "$tracer" 2>/dev/null'
  if kill -0 "$tracer" 2>/dev/null; then tmx send-keys -t "$session" C-a; fi
  if ! kill -0 "$tracer" 2>/dev/null; then
    echo "skipped busy: strace could not attach: $(cat "$case_dir/strace")"
    kill -TERM "$(program_pid)"
  else
    # Stopped under the tracer ("t"), it is let go, and stays stopped ("T").
    wait_for "the program to stop under strace" eval '[ "$(sed "s/.*) //" "/proc/$(program_pid)/stat" | cut -c1)" = t ] || stopped'
    kill "$tracer" 2>/dev/null
    wait "$tracer" 2>/dev/null
    if expect_stopped; then
      tmx send-keys -t "$session" fg Enter
      wait_for "the program to go on" eval '! stopped' && kill -TERM "$(program_pid)"
    fi
  fi
  expect_ended 143
  wait "$tracer" 2>/dev/null
fi

if [ "$failures" -ne 0 ]; then
  echo "terminal_suspend: $failures check(s) failed"
  exit 1
fi
echo "terminal_suspend: passed"
