#!/bin/sh
# End to end through a real terminal: runs vornak20 without a display inside a
# detached tmux session of 80 x 25, reads the home screen off the pane, ends
# the program once through the menu and once with SIGTERM, types at it while
# the terminal is too small, and checks each time that the terminal is handed
# back as it was found.
#
# Usage: terminal_tmux.sh VORNAK20 [FILE...]
# Each FILE is copied into the program's (fresh, temporary) working directory.
# Exit status 0: passed, 1: failed, 77: skipped (no tmux).
set -u

if [ $# -lt 1 ]; then
  echo "usage: $0 VORNAK20 [FILE...]" >&2
  exit 1
fi
# The pane runs in another directory: make the path absolute.
case $1 in
  /*) program=$1 ;;
  *) program=$(pwd)/$1 ;;
esac
shift
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vornak-tmux.XXXXXX") || exit 1
socket=$work/tmux.sock
tmx() { tmux -S "$socket" -f /dev/null "$@"; }
cleanup() {
  tmx kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT PIPE TERM

term=xterm-256color
if tput -T tmux-256color colors >/dev/null 2>&1; then term=tmux-256color; fi

# What runs in the pane: a shell that notes the terminal's modes, runs the
# program (its process id written down first), and notes the modes again.
cat >"$work/pane.sh" <<'PANE'
case_dir=$1
program=$2
unset DISPLAY WAYLAND_DISPLAY
TERM=$3
export TERM
cd "$case_dir/run" || exit 1
echo "e2e: shell before"
stty -g >"$case_dir/before"
sh -c 'echo $$ >"$1/pid"; exec "$2"' sh "$case_dir" "$program"
status=$?
stty -g >"$case_dir/after"
echo "$status" >"$case_dir/status"
echo "e2e: shell after"
exec sleep 3600
PANE

# fail, wait_for, pane, shows, exists: the checks both tmux tests share.
. "$(dirname "$0")/tmux_checks.sh"
row() { pane | sed -n "${1}p"; }

expect_row() {  # ROW COLUMN TEXT: TEXT stands on screen row ROW from column COLUMN
  actual=$(row "$1" | cut -c"$2"-"$(($2 + ${#3} - 1))")
  [ "$actual" = "$3" ] || fail "row $1 column $2: expected '$3', found '$actual'"
}

# Starts the program in a new session; returns once the menu prompt shows.
start_case() {
  session=$1
  case_dir=$work/$session
  mkdir -p "$case_dir/run"
  for file in $extra_files; do cp "$file" "$case_dir/run/" || return 1; done
  tmx new-session -d -s "$session" -x 80 -y 25 "sh '$work/pane.sh' '$case_dir' '$program' '$term'" || return 1
  wait_for "the menu prompt" shows "SELECTION:? "
}

# The program has ended with `expected` status and the shell has its terminal back.
expect_terminal_restored() {
  expected=$1
  wait_for "the program to end" exists "$case_dir/status" || return
  status=$(cat "$case_dir/status")
  [ "$status" = "$expected" ] || fail "exit status $status, expected $expected"
  cmp -s "$case_dir/before" "$case_dir/after" ||
    fail "terminal modes changed: $(cat "$case_dir/before") -> $(cat "$case_dir/after")"
  wait_for "the shell's screen" shows "e2e: shell after" || return
  [ "$(tmx display -p -t "$session" '#{alternate_on}')" = 0 ] || fail "the alternate screen is still on"
  shows "e2e: shell before" || fail "the shell's screen from before the program is not back"
  shows "USER DATA" && fail "the program's screen is still visible"
  [ "$(tmx display -p -t "$session" '#{cursor_flag}')" = 1 ] || fail "the cursor is still hidden"
}

extra_files="$*"

# 1. The home screen, then X from the menu.
if start_case menu; then
  expect_row 11 1 "**** USER DATA ****"
  expect_row 12 1 "NAME   : "
  expect_row 12 40 "AGE    :  0"
  expect_row 18 1 "**** MENU SELECTIONS ****"
  expect_row 19 1 "C - clear all parameters"
  expect_row 22 1 "X - exit the program"
  expect_row 24 1 "    SELECTION:? "
  cursor=$(tmx display -p -t "$session" '#{cursor_flag} #{cursor_x},#{cursor_y}')
  [ "$cursor" = "1 16,23" ] || fail "cursor (shown column,row from 0): expected '1 16,23', found '$cursor'"
  tmx send-keys -t "$session" x Enter
  expect_terminal_restored 0
fi

# 2. SIGTERM while the program waits at the menu.
if start_case sigterm; then
  kill -TERM "$(cat "$case_dir/pid")"
  expect_terminal_restored 143
fi

# 3. Keys typed while the terminal is too small to show the screen are thrown
# away: at 20 x 10 only the request for a larger terminal shows, and x Enter
# typed blind must not end the program.
if start_case small; then
  tmx resize-window -t "$session" -x 20 -y 10
  if wait_for "the request for a larger terminal" shows "enlarge it."; then
    tmx send-keys -t "$session" x Enter
    sleep 1
    tmx resize-window -t "$session" -x 80 -y 25
    wait_for "the menu prompt again" shows "SELECTION:? "
    [ -f "$case_dir/status" ] && fail "the keys typed blind reached the program"
    expect_row 24 1 "    SELECTION:?  "
    tmx send-keys -t "$session" x Enter
    expect_terminal_restored 0
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "terminal_tmux: $failures check(s) failed"
  exit 1
fi
echo "terminal_tmux: passed"
