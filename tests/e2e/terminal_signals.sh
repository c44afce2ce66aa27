#!/bin/sh
# End to end through a real terminal: every way out of vornak20 hands the
# terminal back as it was found. Runs the program without a display inside a
# detached tmux session of 80 x 25 and ends it by every catchable signal whose
# default action ends a process (at the menu; SIGTERM also during a workout,
# SIGHUP while the fatal report waits; SIGTERM and SIGUSR1 while the program
# is busy reading its picture file), by a crash (SIGSEGV and
# SIGABRT sent with kill), through the fatal report (a picture file cut short,
# then a key; a save past the file size limit, then a key) and through the
# break end (Ctrl+C at the menu, then a key). Under nohup a SIGHUP is
# ignored and the program ends by X. Each time: the exit status, the
# terminal modes (stty -g and stty -a) the same as before, the alternate
# screen left, the cursor shown, the shell's screen back. A key ends the
# title's wait; the cases run side by side, each with a tmux server of its
# own.
#
# Usage: terminal_signals.sh VORNAK20 PICTURES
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
work_name=vornak-signals
. "$here/tmux_session.sh"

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

# fail, wait_for, pane, shows, exists, expect_terminal_restored, cut_title:
# the checks the tmux tests share; side_by_side, side_by_side_end: the cases
# side by side, each with a tmux server of its own.
. "$here/tmux_checks.sh"
. "$here/side_by_side.sh"

# Starts the program in a new session with the picture file made by
# `pictures_of` (the whole file or one cut short), the file
# size limit `limit` (blocks; empty: none) and under nohup when `nohup` is
# given; cuts the title short, and returns once `awaited` shows.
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
  cut_title || return 1
  wait_for "'$awaited'" shows "$awaited"
}
whole_pictures() { cat "$pictures" >"$1"; }
short_pictures() { head -n 999 "$pictures" >"$1"; }  # 999 of the 1000 numbers

program_pid() { cat "$case_dir/pid"; }
# Whether the program is being traced.
traced() { [ "$(sed -n 's/^TracerPid:[[:space:]]*//p' "/proc/$(program_pid)/status" 2>/dev/null)" -gt 0 ] 2>/dev/null; }
# Whether the process `tracer` has ended.
ended() { ! kill -0 "$tracer" 2>/dev/null; }

# 1. Signals at the menu that end a process without a core dump, the
# real-time ones included: the program ends with 128 + the signal's number.
# (By number: the shell's kill knows only some names. Linux numbering.)
signal_at_menu() {  # SESSION NUMBER
  start_case "$1" whole_pictures "SELECTION:? " || return
  kill -"$2" "$(program_pid)"
  expect_terminal_restored $((128 + $2))
}
for signal in INT:2 HUP:1 TERM:15 USR1:10 USR2:12 ALRM:14 STKFLT:16 VTALRM:26 PROF:27 IO:29 PWR:30 RTMIN:34 \
  RTMAX:64; do
  side_by_side "sig${signal%%:*}" signal_at_menu "sig${signal%%:*}" "${signal##*:}"
done

# 2. A crash, and the signals that dump core, sent with kill: the terminal
# is restored before the signal's own action ends the process.
for signal in SEGV:11 ABRT:6 QUIT:3 TRAP:5 XCPU:24 SYS:31; do
  side_by_side "crash${signal%%:*}" signal_at_menu "crash${signal%%:*}" "${signal##*:}"
done

# 2b. A quit signal while the program is busy, far from any wait for a key:
# strace, attached during the title, sends it as the program starts to read
# its pictures, once a key has ended the title. (Skipped without strace, or
# where it may not attach.)
signal_while_busy() {  # SESSION NUMBER
  session=$1
  case_dir=$work/$session
  mkdir -p "$case_dir/run"
  whole_pictures "$case_dir/run/vornak20.pic" || return
  tmx new-session -d -s "$session" -x 80 -y 25 "sh '$work/pane.sh' '$case_dir' '$program' '$term' '' ''" || return
  wait_for "the title" shows "* QUIRDEL  SYSTEMS *" || return
  strace -qq -o /dev/null -p "$(program_pid)" -e trace=pread64 -e inject=pread64:signal="$2":when=1 \
    2>"$case_dir/strace" &
  tracer=$!
  if wait_for "strace to attach or give up" eval 'traced || ended' && ! ended; then
    tmx send-keys -t "$session" C-a
    expect_terminal_restored $((128 + $2))
  else
    echo "skipped $session: strace could not attach: $(cat "$case_dir/strace")"
    kill -TERM "$(program_pid)"
    expect_terminal_restored 143
  fi
  wait "$tracer" 2>/dev/null
}
for signal in TERM:15 USR1:10; do
  if command -v strace >/dev/null 2>&1; then
    side_by_side "busy${signal%%:*}" signal_while_busy "busy${signal%%:*}" "${signal##*:}"
  else
    echo "skipped busy${signal%%:*}: no strace"
  fi
done

# 3. SIGTERM during a workout, while the screen shows the countdown's colours.
signal_in_workout() {
  start_case workout whole_pictures "SELECTION:? " || return
  tmx send-keys -t "$session" s Enter
  if wait_for "the countdown" shows "Prepare to start..."; then
    kill -TERM "$(program_pid)"
    expect_terminal_restored 143
  fi
}
side_by_side workout signal_in_workout

# 4. The fatal report of a picture file cut short: the message, then a key.
fatal_report() {
  start_case report short_pictures "Hit any key to return to system" || return
  shows "Input past end of file in module VORNAK20 at address " || fail "the report's message is not shown"
  sleep 0.5
  [ -f "$case_dir/status" ] && fail "the program ended before a key was pressed"
  tmx send-keys -t "$session" Enter
  expect_terminal_restored 4
  # Once the terminal is back, one line says it in plain words.
  wait_for "the plain report" shows 'the program ended on "Input past end of file": the rower pictures ('
}
side_by_side report fatal_report

# 5. SIGHUP while the fatal report waits for its key.
hang_up_at_report() {
  start_case reportHUP short_pictures "Hit any key to return to system" || return
  kill -HUP "$(program_pid)"
  expect_terminal_restored 129
}
side_by_side reportHUP hang_up_at_report

# 5a. Under nohup the hang-up stays ignored: the program goes on after a
# SIGHUP (the reset's question follows the keys sent after it), then X ends
# it in order.
hang_up_under_nohup() {
  start_case nohup whole_pictures "SELECTION:? " "" nohup || return
  kill -HUP "$(program_pid)"
  tmx send-keys -t "$session" c Enter
  if wait_for "the reset's question after the hang-up" shows "Proceed ? "; then
    tmx send-keys -t "$session" n Enter
    wait_for "the menu again" shows "SELECTION:? " && tmx send-keys -t "$session" x Enter
  fi
  expect_terminal_restored 0
}
side_by_side nohup hang_up_under_nohup

# 5b. A file size limit of nothing: the first save fails with "Disk full"
# (not the signal that limit sends), the report waits for its key.
save_past_the_limit() {
  start_case limit whole_pictures "SELECTION:? " 0 || return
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
}
side_by_side limit save_past_the_limit

# 6. The break end: Ctrl+C at the menu, "*Break*", then a key.
break_end() {
  start_case break whole_pictures "SELECTION:? " || return
  tmx send-keys -t "$session" C-c
  if wait_for "the break end" shows "Hit any key to return to system"; then
    shows "SELECTION:? *Break*" || fail "*Break* does not follow the prompt"
    tmx send-keys -t "$session" x
    expect_terminal_restored 0
  fi
}
side_by_side break break_end

side_by_side_end
if [ "$failures" -ne 0 ]; then
  echo "terminal_signals: $failures check(s) failed"
  exit 1
fi
echo "terminal_signals: passed"
