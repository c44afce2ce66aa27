#!/bin/sh
# End to end through a real terminal: runs vornak20 without a display inside a
# detached tmux session of 80 x 25, reads the home screen off the pane, ends
# the program once through the menu and once with SIGTERM, and checks each
# time that the terminal is handed back as it was found. Then the same menu
# and way out with the terminal types and locales people have (8 colours,
# none, the Linux console, no UTF-8, where no byte above 127 may reach the
# terminal), a workout on a terminal without colours, followed by its words
# and reverse video, ended with Ctrl+C, keys typed while the terminal is too
# small, and a name edited with the line editor's keys.
#
# Usage: terminal_tmux.sh VORNAK20 [FILE...]
# Each FILE is copied into the program's (fresh, temporary) working directory.
# Exit status 0: passed, 1: failed, 77: skipped (no tmux).
set -u

here=$(cd "$(dirname "$0")" && pwd)
# expect_arguments, absolute.
. "$here/script_arguments.sh"
expect_arguments 1 "" "VORNAK20 [FILE...]" $#
program=$(absolute "$1")
shift
# work, tmx, term; skips without tmux.
work_name=vornak-tmux
. "$here/tmux_session.sh"
session_term=$term

# What runs in the pane: a shell that waits until the pane's output is
# recorded, notes the terminal's modes, runs the program (its process id
# written down first), and notes the modes again.
cat >"$work/pane.sh" <<'PANE'
case_dir=$1
program=$2
unset DISPLAY WAYLAND_DISPLAY LC_ALL LC_CTYPE
TERM=$3
LANG=$4
export TERM LANG
cd "$case_dir/run" || exit 1
while [ ! -f "$case_dir/go" ]; do sleep 0.05; done
echo "e2e: shell before"
stty -g >"$case_dir/before"
stty -a >"$case_dir/before-a"
sh -c 'echo $$ >"$1/pid"; exec "$2"' sh "$case_dir" "$program"
status=$?
stty -g >"$case_dir/after"
stty -a >"$case_dir/after-a"
echo "$status" >"$case_dir/status"
echo "e2e: shell after"
exec sleep 3600
PANE

# fail, wait_for, pane, shows, exists, expect_terminal_restored, cut_title:
# the checks the tmux tests share.
. "$here/tmux_checks.sh"
row() { pane | sed -n "${1}p"; }

expect_row() {  # ROW COLUMN TEXT: TEXT stands on screen row ROW from column COLUMN
  actual=$(row "$1" | cut -c"$2"-"$(($2 + ${#3} - 1))")
  [ "$actual" = "$3" ] || fail "row $1 column $2: expected '$3', found '$actual'"
}

# Starts the program in a new session with TERM `term` and LANG `lang`, its
# output recorded byte for byte in $case_dir/raw; cuts the title short
# unless `whole_title` is given, and returns once the menu prompt shows.
start_case() {  # SESSION [whole_title]
  session=$1
  case_dir=$work/$session
  mkdir -p "$case_dir/run"
  for file in $extra_files; do cp "$file" "$case_dir/run/" || return 1; done
  tmx new-session -d -s "$session" -x 80 -y 25 "sh '$work/pane.sh' '$case_dir' '$program' '$term' '$lang'" ||
    return 1
  tmx pipe-pane -o -t "$session" "cat >'$case_dir/raw'" || return 1
  touch "$case_dir/go"
  [ -n "${2:-}" ] || cut_title || return 1
  wait_for "the menu prompt" shows "SELECTION:?"
}

extra_files="$*"
lang=C.UTF-8

# 1. The home screen after the title's whole wait, then X from the menu.
if start_case menu whole_title; then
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

# 3. The terminals people have, each with its locale: the menu, and X.
# Without UTF-8 nothing above 7-bit ASCII may reach the terminal.
for case in xterm:C.UTF-8 screen:C.UTF-8 linux:C.UTF-8 vt100:C.UTF-8 xterm-256color:C linux:C; do
  term=${case%%:*}
  lang=${case#*:}
  if start_case "$term-$(echo "$lang" | tr . _)"; then
    expect_row 11 1 "**** USER DATA ****"
    expect_row 24 1 "    SELECTION:?"
    tmx send-keys -t "$session" x Enter
    expect_terminal_restored 0
    if [ "$lang" = C ] && LC_ALL=C grep -q "$(printf '[\200-\377]')" "$case_dir/raw"; then
      fail "bytes above 127 reached a terminal without UTF-8: $(LC_ALL=C grep -o "$(printf '[\200-\377]')" \
        "$case_dir/raw" | head -n 5 | od -An -tx1 | tr -s ' \n' ' ')"
    fi
  fi
done

# 4. Only a terminal that cannot place its cursor is refused: status 1, a
# message saying what would work, the terminal untouched.
term=dumb
lang=C.UTF-8
session=dumb
case_dir=$work/$session
mkdir -p "$case_dir/run"
if tmx new-session -d -s "$session" -x 80 -y 25 "sh '$work/pane.sh' '$case_dir' '$program' '$term' '$lang'"; then
  touch "$case_dir/go"
  expect_terminal_restored 1
  # The message wraps at the pane's edge: read it with its lines joined.
  refusal=$(tmx capture-pane -p -J -t "$session")
  echo "$refusal" | grep -qF "'dumb' cannot move its cursor" || fail "the refusal does not say why"
  echo "$refusal" | grep -qF "TERM=xterm" || fail "the refusal does not say what would work"
fi

# 5. A workout on a terminal without colours: a new profile through the
# menu, then the strokes told apart by their words and by reverse video
# (the drive's green is light, the return's magenta dark), then Ctrl+C, the
# PC's report, a key, and the terminal back.
term=vt100
lang=C
row_styled() { tmx capture-pane -p -e -N -S $(($1 - 1)) -E $(($1 - 1)) -t "$session"; }
reversed() { row_styled 13 | grep -q "$(printf '\033')\\[7m"; }
if start_case monochrome-workout; then
  tmx send-keys -t "$session" c Enter
  wait_for "the reset question" shows "Proceed ?" &&
    tmx send-keys -t "$session" y Enter &&
    wait_for "the name prompt" shows "NAME: ?" &&
    tmx send-keys -t "$session" Ada Enter &&
    wait_for "the age prompt" shows "AGE: ?" &&
    tmx send-keys -t "$session" 36 Enter &&
    wait_for "the new profile" shows "Rate   :  15" &&
    tmx send-keys -t "$session" s Enter
  # The countdown before the first stroke takes 17 s.
  wait_seconds=60
  if wait_for "the countdown" shows "Prepare to start" && wait_for "the first stroke" shows "STROKE"; then
    reversed || fail "the drive of a stroke is not in reverse video: $(row_styled 13 | od -c | head -n 3)"
    if wait_for "the return" shows "RETURN"; then
      reversed && fail "the return is in reverse video as well"
    fi
  fi
  wait_seconds=20
  tmx send-keys -t "$session" C-c
  wait_for "the break's report" shows "Hit any key to return to system" && tmx send-keys -t "$session" q
  expect_terminal_restored 0
fi

# 6. Keys typed while the terminal is too small to show the screen are thrown
# away: at 20 x 10 only the request for a larger terminal shows, and x Enter
# typed blind must not end the program.
if start_case small; then
  tmx resize-window -t "$session" -x 20 -y 10
  if wait_for "the request for a larger terminal" shows "enlarge it."; then
    tmx send-keys -t "$session" x Enter
    sleep 1
    tmx resize-window -t "$session" -x 80 -y 25
    wait_for "the menu prompt again" shows "SELECTION:?"
    [ -f "$case_dir/status" ] && fail "the keys typed blind reached the program"
    expect_row 24 1 "    SELECTION:?"
    tmx send-keys -t "$session" x Enter
    expect_terminal_restored 0
  fi
fi

# 7. The line editor's keys as the terminal sends them: a name typed at the
# reset dialogue and edited with Ctrl+Left, Ins, Home and Left reaches the
# home screen and the profile as edited.
term=$session_term
lang=C.UTF-8
if start_case editing-keys; then
  tmx send-keys -t "$session" c Enter
  wait_for "the reset question" shows "Proceed ?" &&
    tmx send-keys -t "$session" y Enter &&
    wait_for "the name prompt" shows "NAME: ?" &&
    tmx send-keys -t "$session" -l "Ada Lovelace" &&
    # Back to the word "Lovelace" and one to the left, inserting " K."; to
    # the start, overwriting the first letter.
    tmx send-keys -t "$session" C-Left Left IC &&
    tmx send-keys -t "$session" -l " K." &&
    tmx send-keys -t "$session" Home IC I Enter &&
    wait_for "the age prompt" shows "AGE: ?" &&
    tmx send-keys -t "$session" 36 Enter &&
    wait_for "the new profile" shows "Rate   :  15" &&
    expect_row 12 1 "NAME   : Ida K. Lovelace"
  tmx send-keys -t "$session" x Enter
  expect_terminal_restored 0
  # The name field is 20 bytes, filled with spaces.
  name=$(head -c 20 "$case_dir/run/vornak20.dat" 2>/dev/null)
  [ "$name" = "Ida K. Lovelace     " ] || fail "the profile holds the name '$name', expected 'Ida K. Lovelace'"
fi

if [ "$failures" -ne 0 ]; then
  echo "terminal_tmux: $failures check(s) failed"
  exit 1
fi
echo "terminal_tmux: passed"
