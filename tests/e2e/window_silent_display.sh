#!/bin/sh
# End to end against a display that takes the connection and never answers
# (a stopped X server, a stuck forwarded display): a private listener on
# 127.0.0.1 that accepts and never reads, which DISPLAY names. The program
# must never hang on it:
#   1. in a terminal (tmux), it gives up on the display after its time limit
#      and shows the terminal home screen, and says why on the shell's screen
#      once it has ended;
#   2. with --window, it ends with the reason on standard error and status 1;
#   3. SIGTERM while it waits for the display ends it at once (status 143),
#      and nothing it started to ask the display stays behind;
#   4. with --terminal, it shows the home screen at once and never asks the
#      display (nor lets a session bus be started on it).
# Each time the listener must have been asked (else the test proves nothing),
# and every connection to it must be closed in the end.
#
# Usage: window_silent_display.sh VORNAK20 PICTURES
# Exit status 0: passed, 1: failed, 77: skipped (no tmux or no python3).
set -u

here=$(cd "$(dirname "$0")" && pwd)
# expect_arguments, absolute.
. "$here/script_arguments.sh"
expect_arguments 2 2 "VORNAK20 PICTURES" $#
program=$(absolute "$1")
pictures=$(absolute "$2")
if ! command -v python3 >/dev/null 2>&1; then
  echo "SKIP: python3 is not installed (the silent display is a python3 listener)"
  exit 77
fi
# No session bus named and no user bus to find, as in an ssh session with a
# forwarded display: libdbus, reached through SDL, would autolaunch a bus on
# the display (dbus-x11's dbus-launch --autolaunch) and wait on it for good,
# unless the program forbids it. Set before the tests' tmux server starts.
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
# work, tmx, term; skips without tmux.
work_name=vornak-silent
. "$here/tmux_session.sh"
# fail, wait_for, pane, shows, exists, cut_title.
. "$here/tmux_checks.sh"

# In a sanitizer build: what system libraries keep for SDL is not ours (the
# session bus connection of the sound, tried with DISPLAY set). The slow
# unwinder names the library.
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$here" && pwd)/window_lsan.supp"
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
export LSAN_OPTIONS ASAN_OPTIONS

# The silent display: takes the first free X display number from 50 on
# (its TCP port 6000 + N on 127.0.0.1, which no X server nor another test
# then holds), writes it into `display`, accepts every connection and never
# reads from it, and notes in `connections` each one that opens and each one
# its peer closes (seen without reading, by POLLRDHUP).
cat >"$work/silent_display.py" <<'PY'
import os
import select
import socket
import sys

folder = sys.argv[1]
for number in range(50, 500):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    try:
        listener.bind(("127.0.0.1", 6000 + number))
        break
    except OSError:
        listener.close()
else:
    sys.exit("no free X display number between 50 and 499")
listener.listen(16)
log = open(os.path.join(folder, "connections"), "a", buffering=1)
with open(os.path.join(folder, "display.new"), "w") as f:
    f.write(str(number))
os.rename(os.path.join(folder, "display.new"), os.path.join(folder, "display"))
poller = select.poll()
poller.register(listener, select.POLLIN)
peers = {}
while True:
    for fd, events in poller.poll():
        if fd == listener.fileno():
            peer, _ = listener.accept()
            peers[peer.fileno()] = peer
            poller.register(peer, select.POLLRDHUP)
            log.write("open\n")
        elif events & (select.POLLRDHUP | select.POLLHUP | select.POLLERR):
            poller.unregister(fd)
            peers.pop(fd).close()
            log.write("closed\n")
PY
: >"$work/connections"
python3 "$work/silent_display.py" "$work" &
listener_pid=$!
program_pid=
stop_program() {
  [ -n "$program_pid" ] || return 0
  kill -KILL "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  program_pid=
}
cleanup_silent() {
  stop_program
  kill "$listener_pid" 2>/dev/null
  cleanup
}
trap cleanup_silent EXIT

session=listener
if ! wait_for "the silent display to listen" exists "$work/display"; then
  exit 1
fi
silent=127.0.0.1:$(cat "$work/display")
opened() { grep -c open "$work/connections"; }
closed() { grep -c closed "$work/connections"; }
# At least `1` connections have been made, and all that were are closed.
asked() { [ "$(opened)" -ge "$1" ]; }
all_closed() { [ "$(closed)" = "$(opened)" ]; }
# A process that is gone, or has ended and waits only for its parent to note it.
ended() { [ ! -e "/proc/$1" ] || [ "$(sed -n 's/^State:[[:space:]]*\(.\).*/\1/p' "/proc/$1/status" 2>/dev/null)" = Z ]; }
gone() { ! kill -0 "$program_pid" 2>/dev/null; }

# 1. In a terminal: the home screen, and after X the reason on the shell's screen.
session=terminal
case_dir=$work/$session
mkdir -p "$case_dir/run"
cp "$pictures" "$case_dir/run/"
cat >"$case_dir/pane.sh" <<PANE
cd '$case_dir/run' || exit 1
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
DISPLAY=$silent TERM=$term LANG=C.UTF-8 '$program'
echo "\$?" >'$case_dir/status'
echo "e2e: shell after"
exec sleep 3600
PANE
if tmx new-session -d -s "$session" -x 80 -y 25 "sh '$case_dir/pane.sh'"; then
  if cut_title && wait_for "the terminal home screen" shows "SELECTION:?"; then
    asked 1 || fail "the program never asked the display"
    tmx send-keys -t "$session" x Enter
    if wait_for "the program to end" exists "$case_dir/status"; then
      [ "$(cat "$case_dir/status")" = 0 ] || fail "exit status $(cat "$case_dir/status"), expected 0"
      # The reason wraps at the pane's edge: read it with its lines joined.
      wait_for "the shell's screen" shows "e2e: shell after" &&
        { tmx capture-pane -p -J -t "$session" |
          grep -qF "vornak20: cannot use the display: DISPLAY=$silent did not answer within 5 seconds" ||
          fail "the shell's screen does not tell why the terminal was used"; }
    fi
  fi
fi
wait_for "the connections to the display to close" all_closed

# 2. With --window: the reason on standard error and status 1.
session=window
case_dir=$work/$session
mkdir -p "$case_dir"
cp "$pictures" "$case_dir/"
(cd "$case_dir" && unset WAYLAND_DISPLAY SDL_VIDEODRIVER && DISPLAY=$silent exec "$program" --window) \
  </dev/null >"$case_dir/output" 2>&1 &
program_pid=$!
if wait_for "the program to end" gone; then
  wait "$program_pid"
  status=$?
  program_pid=
  [ "$status" = 1 ] || fail "exit status $status, expected 1"
  expected="vornak20: cannot use the display: DISPLAY=$silent did not answer within 5 seconds"
  [ "$(cat "$case_dir/output")" = "$expected" ] ||
    fail "standard error: '$(cat "$case_dir/output")', expected '$expected'"
  asked 2 || fail "the program never asked the display"
fi
stop_program
wait_for "the connections to the display to close" all_closed

# 3. SIGTERM while the program waits for the display: it ends at once, by the
# signal, and whatever asks the display on its behalf ends with it.
session=sigterm
case_dir=$work/$session
mkdir -p "$case_dir"
cp "$pictures" "$case_dir/"
before=$(opened)
(cd "$case_dir" && unset WAYLAND_DISPLAY SDL_VIDEODRIVER && DISPLAY=$silent exec "$program" --window) \
  </dev/null >"$case_dir/output" 2>&1 &
program_pid=$!
if wait_for "the program to ask the display" asked $((before + 1)); then
  helpers=$(pgrep -P "$program_pid")
  kill -TERM "$program_pid"
  # Well within the display's time limit of 5 seconds.
  wait_seconds=2
  if wait_for "the program to end on SIGTERM" gone; then
    wait "$program_pid"
    status=$?
    program_pid=
    [ "$status" = 143 ] || fail "exit status $status, expected 143"
  fi
  wait_seconds=20
  wait_for "the connections to the display to close" all_closed
  for helper in $helpers; do
    wait_for "the program's helper process $helper to end" ended "$helper"
  done
fi
stop_program

# 4. With --terminal: the home screen at once (the display's time limit is
# 5 s: well under it), and the display never asked, by the program or by a
# session bus started on its behalf.
session=terminal_only
case_dir=$work/$session
mkdir -p "$case_dir/run"
cp "$pictures" "$case_dir/run/"
before=$(opened)
cat >"$case_dir/pane.sh" <<PANE
cd '$case_dir/run' || exit 1
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
DISPLAY=$silent TERM=$term LANG=C.UTF-8 '$program' --terminal
echo "\$?" >'$case_dir/status'
exec sleep 3600
PANE
if tmx new-session -d -s "$session" -x 80 -y 25 "sh '$case_dir/pane.sh'"; then
  wait_seconds=4
  if cut_title && wait_for "the terminal home screen at once" shows "SELECTION:?"; then
    wait_seconds=20
    tmx send-keys -t "$session" x Enter
    if wait_for "the program to end" exists "$case_dir/status"; then
      [ "$(cat "$case_dir/status")" = 0 ] || fail "exit status $(cat "$case_dir/status"), expected 0"
    fi
  fi
  wait_seconds=20
  [ "$(opened)" = "$before" ] || fail "with --terminal the display was asked $(($(opened) - before)) time(s)"
fi

if [ "$failures" -ne 0 ]; then
  echo "window_silent_display: $failures check(s) failed"
  exit 1
fi
echo "window_silent_display: passed"
