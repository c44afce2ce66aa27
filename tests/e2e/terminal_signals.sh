#!/bin/sh
# End to end through a real terminal: every way out of vornak20 hands the
# terminal back as it was found. Runs the program without a display inside a
# detached tmux session of 80 x 25 and ends it by every catchable signal whose
# default action ends a process (at the menu; SIGINT, SIGHUP and SIGTERM also
# during a workout and while the fatal report waits; SIGTERM and SIGUSR1 while
# the program is busy reading a huge picture file), by a crash (SIGSEGV and
# SIGABRT sent with kill), through the fatal report (a picture file cut short,
# then a key; a save past the file size limit, then a key) and through the
# break end (Ctrl+C at the menu, then a key). Under nohup a SIGHUP is
# ignored and the program ends by X. Each time: the exit status, the
# terminal modes (stty -g and stty -a) the same as before, the alternate
# screen left, the cursor shown, the shell's screen back.
#
# Usage: terminal_signals.sh VORNAK20 PICTURES
# PICTURES is the program's vornak20.pic.
# Exit status 0: passed, 1: failed, 77: skipped (no tmux).
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 VORNAK20 PICTURES" >&2
  exit 1
fi
# The pane runs in another directory: make the paths absolute.
absolute() {
  case $1 in
    /*) echo "$1" ;;
    *) echo "$(pwd)/$1" ;;
  esac
}
program=$(absolute "$1")
pictures=$(absolute "$2")
# work, tmx, term; skips without tmux.
work_name=vornak-signals
. "$(dirname "$0")/tmux_session.sh"

# What runs in the pane: a shell that notes the terminal's modes, runs the
# program (its process id written down first; with a file size limit when
# one is given; under nohup when asked, its input and output the terminal
# still), and notes the modes again. A crash leaves no core file behind.
cat >"$work/pane.sh" <<'PANE'
case_dir=$1
program=$2
unset DISPLAY WAYLAND_DISPLAY
TERM=$3
export TERM
file_size_limit=$4
under_nohup=$5
ulimit -c 0
# A sanitizer build leaves SIGSEGV to the program's own handler and the
# default action, as a plain build does.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0
export ASAN_OPTIONS
cd "$case_dir/run" || exit 1
echo "e2e: shell before"
stty -g >"$case_dir/before"
stty -a >"$case_dir/before-a"
if [ -n "$under_nohup" ]; then
  # nohup takes a terminal away from the command's input and output; these
  # are given back to it inside, by name.
  sh -c 'echo $$ >"$1/pid"; exec nohup sh -c "exec \"\$0\" <\"\$1\" >\"\$1\"" "$2" "$3" </dev/null >"$1/nohup.log" 2>&1' \
    sh "$case_dir" "$program" "$(tty)"
else
  sh -c 'echo $$ >"$1/pid"; [ -z "$3" ] || ulimit -f "$3"; exec "$2"' sh "$case_dir" "$program" "$file_size_limit"
fi
status=$?
stty -g >"$case_dir/after"
stty -a >"$case_dir/after-a"
echo "$status" >"$case_dir/status"
echo "e2e: shell after"
exec sleep 3600
PANE

# fail, wait_for, pane, shows, exists: the checks both tmux tests share.
. "$(dirname "$0")/tmux_checks.sh"

# Starts the program in a new session with the picture file made by
# `pictures_of` (the whole file, one cut short, or a huge one), the file
# size limit `limit` (blocks; empty: none) and under nohup when `nohup` is
# given; returns once `awaited` shows.
start_case() {
  session=$1
  pictures_of=$2
  awaited=$3
  limit=${4:-}
  nohup=${5:-}
  case_dir=$work/$session
  mkdir -p "$case_dir/run"
  "$pictures_of" "$case_dir/run/vornak20.pic" || return 1
  tmx new-session -d -s "$session" -x 80 -y 25 \
    "sh '$work/pane.sh' '$case_dir' '$program' '$term' '$limit' '$nohup'" || return 1
  wait_for "'$awaited'" shows "$awaited"
}
whole_pictures() { cat "$pictures" >"$1"; }
short_pictures() { head -n 999 "$pictures" >"$1"; }  # 999 of the 1000 numbers

program_pid() { cat "$case_dir/pid"; }

# The program has ended with `expected` status and the shell has its terminal back.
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
  shows "e2e: shell before" || fail "the shell's screen from before the program is not back"
  shows "USER DATA" && fail "the program's screen is still visible"
  [ "$(tmx display -p -t "$session" '#{cursor_flag}')" = 1 ] || fail "the cursor is still hidden"
}

# 1. Signals at the menu that end a process without a core dump, the
# real-time ones included: the program ends with 128 + the signal's number.
# (By number: the shell's kill knows only some names. Linux numbering.)
for signal in INT:2 HUP:1 TERM:15 USR1:10 USR2:12 ALRM:14 STKFLT:16 VTALRM:26 PROF:27 IO:29 PWR:30 RTMIN:34 \
  RTMAX:64; do
  number=${signal##*:}
  if start_case "sig${signal%%:*}" whole_pictures "SELECTION:? "; then
    kill -"$number" "$(program_pid)"
    expect_terminal_restored $((128 + number))
  fi
done

# 2. A crash, and the signals that dump core, sent with kill: the terminal
# is restored before the signal's own action ends the process.
for signal in SEGV:11 ABRT:6 QUIT:3 TRAP:5 XCPU:24 SYS:31; do
  number=${signal##*:}
  if start_case "crash${signal%%:*}" whole_pictures "SELECTION:? "; then
    kill -"$number" "$(program_pid)"
    expect_terminal_restored $((128 + number))
  fi
done

# 2b. A quit signal while the program is busy, far from any wait for a key:
# strace, attached during the title, sends it as the program starts to read
# its pictures. (Skipped without strace, or where it may not attach.)
for signal in TERM:15 USR1:10; do
  number=${signal##*:}
  command -v strace >/dev/null 2>&1 || { echo "skipped busy${signal%%:*}: no strace"; continue; }
  if start_case "busy${signal%%:*}" whole_pictures "* QUIRDEL  SYSTEMS *"; then
    strace -qq -o /dev/null -p "$(program_pid)" -e trace=pread64 -e inject=pread64:signal="$number":when=1 \
      2>"$case_dir/strace" &
    tracer=$!
    sleep 0.5
    if kill -0 "$tracer" 2>/dev/null; then
      expect_terminal_restored $((128 + number))
    else
      echo "skipped busy${signal%%:*}: strace could not attach: $(cat "$case_dir/strace")"
      kill -TERM "$(program_pid)"
      expect_terminal_restored 143
    fi
    wait "$tracer" 2>/dev/null
  fi
done

# 3. SIGTERM during a workout, while the screen shows the countdown's colours.
if start_case workout whole_pictures "SELECTION:? "; then
  tmx send-keys -t "$session" s Enter
  if wait_for "the countdown" shows "Prepare to start..."; then
    kill -TERM "$(program_pid)"
    expect_terminal_restored 143
  fi
fi

# 4. The fatal report of a picture file cut short: the message, then a key.
if start_case report short_pictures "Hit any key to return to system"; then
  shows "Input past end of file in module VORNAK20 at address " || fail "the report's message is not shown"
  sleep 0.5
  [ -f "$case_dir/status" ] && fail "the program ended before a key was pressed"
  tmx send-keys -t "$session" Enter
  expect_terminal_restored 4
  # Once the terminal is back, one line says it in plain words.
  wait_for "the plain report" shows 'the program ended on "Input past end of file": the rower pictures ('
fi

# 5. SIGHUP while the fatal report waits for its key.
if start_case reportHUP short_pictures "Hit any key to return to system"; then
  kill -HUP "$(program_pid)"
  expect_terminal_restored 129
fi

# 5a. Under nohup the hang-up stays ignored: the program goes on after a
# SIGHUP (the reset's question follows the keys sent after it), then X ends
# it in order.
if start_case nohup whole_pictures "SELECTION:? " "" nohup; then
  kill -HUP "$(program_pid)"
  tmx send-keys -t "$session" c Enter
  if wait_for "the reset's question after the hang-up" shows "Proceed ? "; then
    tmx send-keys -t "$session" n Enter
    wait_for "the menu again" shows "SELECTION:? " && tmx send-keys -t "$session" x Enter
  fi
  expect_terminal_restored 0
fi

# 5b. A file size limit of nothing: the first save fails with "Disk full"
# (not the signal that limit sends), the report waits for its key.
if start_case limit whole_pictures "SELECTION:? " 0; then
  tmx send-keys -t "$session" c Enter
  wait_for "the reset's question" shows "Proceed ? " &&
    tmx send-keys -t "$session" y Enter
  wait_for "the name prompt" shows "NAME: ? " && tmx send-keys -t "$session" Anna Enter
  wait_for "the age prompt" shows "AGE: ? " && tmx send-keys -t "$session" 30 Enter
  if wait_for "the fatal report" shows "Hit any key to return to system"; then
    shows "Disk full in module VORNAK20 at address " || fail "the report's message is not 'Disk full'"
    tmx send-keys -t "$session" Enter
    expect_terminal_restored 4
  fi
fi

# 6. The break end: Ctrl+C at the menu, "*Break*", then a key.
if start_case break whole_pictures "SELECTION:? "; then
  tmx send-keys -t "$session" C-c
  if wait_for "the break end" shows "Hit any key to return to system"; then
    shows "SELECTION:? *Break*" || fail "*Break* does not follow the prompt"
    tmx send-keys -t "$session" x
    expect_terminal_restored 0
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "terminal_signals: $failures check(s) failed"
  exit 1
fi
echo "terminal_signals: passed"
