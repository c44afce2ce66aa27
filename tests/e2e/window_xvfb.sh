#!/bin/sh
# End to end through a real X server: runs vornak20 under Xvfb the way a
# person does (it opens full screen, keys are typed at it with xdotool) and
# checks with screenshots taken by ImageMagick's import that the window shows
# exactly what the simulated PC's `shot` shows at the same moments: the home
# screen, the editor's name prompt, and the home screen after the edit. Then
# Alt+Enter makes it a window and full screen again, and x Enter ends it with
# status 0. A second run is ended by SIGTERM: status 143, the window gone;
# then one run each for the other quit signals, each ending the program in
# order with 128 + the signal's number.
#
# The X screen is 3840 x 2400. The picture keeps the PC monitor's 4:3, so it
# is 3200 x 2400 between black bars of 320 columns, and every pixel of the
# 640 x 400 picture is exactly 5 x 6 screen pixels (a graphics-mode pixel
# 5 x 12). Taking the middle pixel of every block gives the PC screen back,
# which must equal the simulator's shot pixel for pixel.
#
# Then: a name edited with the line editor's keys (Ctrl+Left, Insert, Home,
# Left), shown as the simulator shows it and saved as edited; thirty fast
# Alt+Enter at a prompt, none taken as Enter, nor one that
# comes after the window lost the keyboard focus with Alt held; SIGTERM while
# the program is busy reading a huge picture file (status 143); a DISPLAY
# that names no X server, without a terminal: status 1 at once, no window;
# and a workout whose log cannot be written: after the window has closed,
# the report shows in a message box too, which Enter closes.
#
# Usage: window_xvfb.sh VORNAK20 VORNAK20_SIM [FILE...]
# Each FILE is copied into the programs' (fresh, temporary) working folders.
# Exit status 0: passed, 1: failed, 77: skipped (Xvfb, xdotool, xwininfo or
# ImageMagick missing). On a failure the work folder with the screenshots is kept.
set -u

here=$(cd "$(dirname "$0")" && pwd)
# expect_arguments, absolute.
. "$here/script_arguments.sh"
expect_arguments 2 "" "VORNAK20 VORNAK20_SIM [FILE...]" $#
program=$(absolute "$1")
simulator=$(absolute "$2")
shift 2
extra_files=
pictures_file=
for file in "$@"; do
  extra_files="$extra_files $(absolute "$file")"
  case $file in */vornak20.pic | vornak20.pic) pictures_file=$(absolute "$file") ;; esac
done

for tool in Xvfb xdotool xwininfo import convert compare; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (packages xvfb, xdotool, x11-utils, imagemagick)"
    exit 77
  fi
done

screen_width=3840
screen_height=2400
picture_geometry=3200x2400+320+0
windowed_geometry=2560x1920  # the largest 640 x 480 multiple within 90 % of the screen

work=$(mktemp -d "${TMPDIR:-/tmp}/vornak-xvfb.XXXXXX") || exit 1
xvfb_pid=
program_pid=
failures=0
cleanup() {
  stop_program
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  if [ "$failures" -eq 0 ]; then rm -rf "$work"; else echo "kept for a look: $work"; fi
}
trap cleanup EXIT
trap 'exit 1' HUP INT PIPE TERM

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# wait_for and start_xvfb: what the tests under Xvfb share.
. "$here/xvfb_checks.sh"

# The rest of the editor after the name, as both reference scripts answer it.
editor_after_name() {
  cat <<'SCRIPT'
until NEW AGE:
type 36
key Enter
until NEW TENSION:
type 3
key Enter
until NEW RATE:
type 15
key Enter
until NEW LEVEL:
type 2
key Enter
until SELECTION:?
wait 1
SCRIPT
}

# 1. The reference pictures from the simulated PC.
mkdir "$work/sim" || exit 1
for file in $extra_files; do cp "$file" "$work/sim/" || exit 1; done
{
  cat <<'SCRIPT'
until SELECTION:?
wait 1
shot home.png
type E
key Enter
until NEW NAME:
wait 1
shot name.png
type Ada Lovelace
key Enter
SCRIPT
  editor_after_name
  cat <<'SCRIPT'
shot edited.png
type x
key Enter
SCRIPT
} >"$work/sim/script"
(cd "$work/sim" && "$simulator" script >"$work/sim/output" 2>&1)
status=$?
if [ "$status" -ne 0 ]; then
  fail "the simulator ended with status $status"
  cat "$work/sim/output"
  exit 1
fi
# The same edit with the name typed and mended with the editing keys: back
# to the word "Lovelace" and one to the left, inserting " K."; to the start,
# overwriting the first letter. A profile of its own.
mkdir "$work/sim-keys" || exit 1
for file in $extra_files; do cp "$file" "$work/sim-keys/" || exit 1; done
{
  cat <<'SCRIPT'
until SELECTION:?
type E
key Enter
until NEW NAME:
type Ada Lovelace
key Ctrl+Left Left Ins
type  K.
key Home Ins
type I
key Enter
SCRIPT
  editor_after_name
  cat <<'SCRIPT'
shot keys.png
type x
key Enter
SCRIPT
} >"$work/sim-keys/script"
(cd "$work/sim-keys" && "$simulator" script >"$work/sim-keys/output" 2>&1 && cp keys.png "$work/sim/")
status=$?
if [ "$status" -ne 0 ]; then
  fail "the simulator ended with status $status in the edit with the editing keys"
  cat "$work/sim-keys/output"
  exit 1
fi

# The pulse question of a workout on the empty profile (no strokes: the
# countdown, the pulse count, the question) and the home screen after it,
# for the log that cannot be written. A profile of its own.
mkdir "$work/sim-log" || exit 1
for file in $extra_files; do cp "$file" "$work/sim-log/" || exit 1; done
cat >"$work/sim-log/script" <<'SCRIPT'
until SELECTION:?
type s
key Enter
until # BEATS =?
wait 1
shot beats.png
type 20
key Enter
until SELECTION:?
wait 1
shot logged.png
type x
key Enter
SCRIPT
# The home screen after the workout shows its date: today's, as in the window.
(cd "$work/sim-log" && "$simulator" --start "$(date '+%Y-%m-%d %H:%M:%S').00" script >"$work/sim-log/output" 2>&1 &&
  cp beats.png logged.png "$work/sim/")
status=$?
if [ "$status" -ne 0 ]; then
  fail "the simulator ended with status $status in the workout on the empty profile"
  cat "$work/sim-log/output"
  exit 1
fi

# 2. The X server.
start_xvfb "${screen_width}x${screen_height}" || exit 1
# In a sanitizer build: what system libraries keep for SDL is not ours. The
# slow unwinder sees through the GL driver's frames to name its library.
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/window_lsan.supp"
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
export LSAN_OPTIONS ASAN_OPTIONS

# The window's picture as the PC screen, `reference`'s size, in `actual`.
take_picture() {  # REFERENCE ACTUAL
  size=$(identify -format '%wx%h' "$1") || return 1
  import -window root "$work/screen.png" 2>/dev/null || return 1
  convert "$work/screen.png" -crop "$picture_geometry" +repage -sample "${size}!" "$2"
}

# Whether the window shows `reference` now, with nothing but black around it.
shows() {  # REFERENCE ACTUAL
  take_picture "$1" "$2" || return 1
  [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ] || return 1
  for bar in 320x2400+0+0 320x2400+3520+0; do
    [ "$(convert "$work/screen.png" -crop "$bar" +repage -format '%[fx:maxima]' info:)" = 0 ] || return 1
  done
}

# The title holds for 3 seconds unless a key is pressed: Shift alone ends
# the wait and leaves nothing in the keyboard buffer. Pressed before each
# look at the window while a case waits past the title (a press that comes
# before the title's wait has begun is dropped, and the next one ends it).
cut_title_then() { xdotool key shift && "$@"; }

# Waits up to 30 s for the window to show `name`.png of the simulator;
# with cut_title_then, cuts the title short meanwhile.
expect_picture() {  # NAME [cut_title_then]
  if ! wait_for 30 ${2:-} shows "$work/sim/$1.png" "$work/$1-window.png"; then
    fail "the window does not show the simulator's $1.png (last picture: $work/$1-window.png," \
      "screen: $work/screen.png)"
    cp "$work/screen.png" "$work/$1-screen.png" 2>/dev/null
    return 1
  fi
}

window=
find_window() {
  window=$(xdotool search --onlyvisible --name 'VORNAK MASTER' 2>/dev/null | head -n 1)
  [ -n "$window" ]
}
# The window is looked up afresh: SDL may make it anew while it picks a renderer.
window_geometry() { find_window && xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
geometry_is() { [ "$(window_geometry)" = "$1" ]; }
gone() { ! kill -0 "$program_pid" 2>/dev/null; }

stop_program() {
  [ -n "$program_pid" ] || return 0
  kill -KILL "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  program_pid=
}

start_program() {  # CASE [OPTION...]
  stop_program
  case_name=$1
  shift
  mkdir "$work/$case_name" || return 1
  for file in $extra_files; do cp "$file" "$work/$case_name/" || return 1; done
  (cd "$work/$case_name" && exec "$program" "$@") >"$work/$case_name/output" 2>&1 &
  program_pid=$!
  if ! wait_for 20 find_window; then
    fail "[$case_name] no window appeared"
    cat "$work/$case_name/output"
    return 1
  fi
  # The pointer over the window gives it the keyboard on a server without a
  # window manager.
  xdotool mousemove $((screen_width / 2)) $((screen_height / 2))
}

expect_end() {  # CASE STATUS
  if ! wait_for 10 gone; then
    fail "[$1] the program did not end"
    return 1
  fi
  wait "$program_pid"
  status=$?
  program_pid=
  [ "$status" = "$2" ] || fail "[$1] exit status $status, expected $2"
  find_window && fail "[$1] the window is still there"
}

# 3. A session at the keyboard.
if start_program session; then
  if expect_picture home; then
    geometry_is "${screen_width}x${screen_height}" || fail "[session] not full screen: $(window_geometry)"
    xdotool type --delay 40 E
    xdotool key Return
    if expect_picture name; then
      xdotool type --delay 40 'Ada Lovelace'
      xdotool key Return
      for answer in 36 3 15 2; do
        xdotool type --delay 40 "$answer"
        xdotool key Return
      done
      expect_picture edited
    fi
  fi
  xdotool key alt+Return
  wait_for 5 geometry_is "$windowed_geometry" || fail "[session] Alt+Enter: window of $(window_geometry)"
  xdotool key alt+Return
  wait_for 5 geometry_is "${screen_width}x${screen_height}" ||
    fail "[session] Alt+Enter again: window of $(window_geometry)"
  expect_picture edited
  xdotool type --delay 40 x
  xdotool key Return
  expect_end session 0
fi

# 4. SIGTERM while the program waits at the menu.
if start_program sigterm; then
  expect_picture home cut_title_then
  kill -TERM "$program_pid"
  expect_end sigterm 143
fi

# 4b. The other quit signals (host/quit_signals.h) while the program waits
# at the menu, as in the terminal's test: SIGINT, which SDL handles too,
# SIGHUP and the rest, which it does not, the real-time ones included. Each
# ends the program in order with exit status 128 + the signal's number, not
# by the signal's own action, which a shell's status would not tell apart:
# a python3 parent of the program writes down how it ended. (Skipped
# without python3. A shell starts the background program with SIGINT
# ignored, which the program would keep: the parent gives it the default.)
watcher='
import os, signal, subprocess, sys
folder, command = sys.argv[1], sys.argv[2:]
signal.signal(signal.SIGINT, signal.SIG_DFL)
child = subprocess.Popen(command)
with open(os.path.join(folder, "pid.new"), "w") as f:
    f.write("%d\n" % child.pid)
os.rename(os.path.join(folder, "pid.new"), os.path.join(folder, "pid"))
status = child.wait()
with open(os.path.join(folder, "ended"), "w") as f:
    f.write("signal %d\n" % -status if status < 0 else "exit %d\n" % status)
'
watched_end() {  # CASE SIGNAL NUMBER
  if ! wait_for 10 sh -c "! kill -0 $watcher_pid 2>/dev/null"; then
    fail "[$1] the program did not end after SIG$2"
    kill -KILL "$(cat "$work/$1/pid")" 2>/dev/null
  fi
  wait "$watcher_pid"
  ended=$(cat "$work/$1/ended" 2>/dev/null)
  [ "$ended" = "exit $((128 + $3))" ] || fail "[$1] ended by SIG$2 with '$ended', expected 'exit $((128 + $3))'"
  find_window && fail "[$1] the window is still there"
}
# Shift alone ends the title's wait (once it waits) and types nothing.
home_after_shift() {
  xdotool key shift
  shows "$work/sim/home.png" "$work/$case_name-home.png"
}
if ! command -v python3 >/dev/null 2>&1; then
  echo "skipped [quit signals]: no python3"
else
  # By number: the shell's kill knows only some names. Linux numbering.
  for signal in INT:2 HUP:1 USR1:10 USR2:12 ALRM:14 STKFLT:16 VTALRM:26 PROF:27 IO:29 PWR:30 RTMIN:34 RTMAX:64; do
    name=${signal%%:*}
    number=${signal##*:}
    stop_program
    case_name=quit-$name
    mkdir "$work/$case_name" || break
    for file in $extra_files; do cp "$file" "$work/$case_name/"; done
    (cd "$work/$case_name" && exec python3 -c "$watcher" "$work/$case_name" "$program") \
      >"$work/$case_name/output" 2>&1 &
    watcher_pid=$!
    if wait_for 20 find_window && wait_for 5 test -s "$work/$case_name/pid"; then
      xdotool mousemove $((screen_width / 2)) $((screen_height / 2))
      if wait_for 30 home_after_shift; then
        kill -"$number" "$(cat "$work/$case_name/pid")"
        watched_end "$case_name" "$name" "$number"
        continue
      fi
      fail "[$case_name] the window does not show the simulator's home.png (last picture: $work/$case_name-home.png)"
    else
      fail "[$case_name] no window appeared"
    fi
    kill -KILL "$(cat "$work/$case_name/pid" 2>/dev/null)" 2>/dev/null
    wait "$watcher_pid"
  done
fi

# 5. Alt+Enter pressed fast, again and again, at a prompt holding a typed
# line: each press switches full screen, none reaches the program as Enter
# (which would take the line and end the program). Then Enter takes the x.
if start_program fast; then
  if expect_picture home cut_title_then; then
    xdotool type --delay 40 x
    for round in 1 2 3; do
      for press in 1 2 3 4 5 6 7 8 9 10; do
        xdotool key alt+Return
        sleep 0.05
      done
      sleep 0.5
      gone && fail "[fast] an Alt+Enter of round $round reached the program as Enter"
    done
    wait_for 5 geometry_is "${screen_width}x${screen_height}" || fail "[fast] not full screen: $(window_geometry)"
    xdotool key Return
    expect_end fast 0
  fi
fi

# 5b. Alt held while the window loses the keyboard focus, then Enter (what a
# window manager's full-screen switch may do between two presses): SDL
# forgets the Alt it saw, the key press itself still carries it. The press
# switches to a window and is no Enter; Enter alone then takes the x.
if start_program focus; then
  if expect_picture home cut_title_then; then
    xdotool type --delay 40 x
    xdotool keydown alt
    xdotool windowfocus --sync "$(xdotool search --maxdepth 0 --name '' | head -n 1)"  # the root window
    xdotool key Return
    xdotool keyup alt
    sleep 1
    if gone; then
      fail "[focus] Alt+Enter after the focus went reached the program as Enter"
    else
      wait_for 5 geometry_is "$windowed_geometry" || fail "[focus] Alt+Enter: window of $(window_geometry)"
      xdotool key Return
      expect_end focus 0
    fi
  fi
fi

# 6. SIGTERM while the program is busy, far from any wait: strace, attached
# during the title, sends it as the program starts to read its pictures,
# once the title is cut short. (Skipped without strace, or where it may not
# attach.)
traced() { [ "$(sed -n 's/^TracerPid:[[:space:]]*//p' "/proc/$program_pid/status" 2>/dev/null)" -gt 0 ] 2>/dev/null; }
tracer_ended() { ! kill -0 "$tracer" 2>/dev/null; }
stop_program
if ! command -v strace >/dev/null 2>&1; then
  echo "skipped [busy]: no strace"
elif start_program busy; then
  strace -qq -o /dev/null -p "$program_pid" -e trace=pread64 -e inject=pread64:signal=TERM:when=1 \
    2>"$work/busy/strace" &
  tracer=$!
  wait_for 10 eval 'traced || tracer_ended'
  if ! tracer_ended; then
    wait_for 10 cut_title_then gone
    expect_end busy 143
  else
    echo "skipped [busy]: strace could not attach: $(cat "$work/busy/strace")"
  fi
  wait "$tracer" 2>/dev/null
fi

# 7. A DISPLAY that names no X server, and no terminal: no window that
# nobody sees, but the message and status 1, at once.
absent=$(($(cat "$work/display") + 1))
while [ -e "/tmp/.X11-unix/X$absent" ] || [ -e "/tmp/.X$absent-lock" ]; do absent=$((absent + 1)); done
stop_program
mkdir "$work/absent" && cp "$pictures_file" "$work/absent/"
(cd "$work/absent" && DISPLAY=:$absent exec "$program") </dev/null >"$work/absent/output" 2>&1 &
program_pid=$!
if wait_for 10 gone; then
  wait "$program_pid"
  status=$?
  program_pid=
  [ "$status" = 1 ] || fail "[absent] exit status $status, expected 1"
  grep -q "no display" "$work/absent/output" || fail "[absent] no message: $(cat "$work/absent/output")"
else
  fail "[absent] the program runs on without a display"
fi

# 8. The line editor's keys as the window gets them: the name typed and
# mended as in the simulator's run, the home screen after the edit as the
# simulator shows it, and the profile holding the mended name.
if start_program keys; then
  if expect_picture home cut_title_then; then
    xdotool type --delay 40 E
    xdotool key Return
    if expect_picture name; then
      xdotool type --delay 40 'Ada Lovelace'
      xdotool key --delay 40 ctrl+Left Left Insert
      xdotool type --delay 40 ' K.'
      xdotool key --delay 40 Home Insert
      xdotool type --delay 40 I
      xdotool key Return
      for answer in 36 3 15 2; do
        xdotool type --delay 40 "$answer"
        xdotool key Return
      done
      expect_picture keys
    fi
  fi
  xdotool type --delay 40 x
  xdotool key Return
  expect_end keys 0
  # The name field is 20 bytes, filled with spaces.
  name=$(head -c 20 "$work/keys/vornak20.dat" 2>/dev/null)
  [ "$name" = "Ida K. Lovelace     " ] || fail "[keys] the profile holds the name '$name', expected 'Ida K. Lovelace'"
fi

# 9. A workout log that cannot be written (a folder stands where the file
# would be, in the profile's folder given with --folder). Ended with X: after
# the window has closed, the line main writes on standard error shows in a
# message box as well, for a user who started the program from the desktop
# menu; Enter closes it, and the program ends with status 0. Ended by
# SIGTERM: no box waits for a click, the program ends at once. (xdotool
# cannot match the box's name, which SDL sets as UTF-8: xwininfo finds it.)
message_box() { xwininfo -root -children | sed -n 's/.*"VORNAK MASTER": ()  *\([0-9x+-]*\) .*/\1/p' | head -n 1; }
box_shown() { [ -n "$(message_box)" ]; }
window_gone() { ! find_window; }
report="vornak20: the workout log was not written: vornak20-logbook.csv is no regular file; it is left alone;"
report="$report 1 workout is missing from it (the profile was saved as usual)"

# Starts CASE with such a log and goes through the workout of the empty
# profile (no strokes) back to the menu; false, after a report, when it does
# not get there.
logged_workout() {  # CASE
  profile=$work/$1-profile
  { mkdir -p "$profile/vornak20-logbook.csv" && cp "$pictures_file" "$profile/"; } || return 1
  start_program "$1" --folder "$profile" || return 1
  expect_picture home cut_title_then || return 1
  xdotool type --delay 40 s
  xdotool key Return
  # The countdown and the pulse count take 35 s.
  if ! wait_for 90 shows "$work/sim/beats.png" "$work/$1-beats-window.png"; then
    fail "[$1] the window does not show the simulator's beats.png (last picture: $work/$1-beats-window.png)"
    return 1
  fi
  xdotool type --delay 40 20
  xdotool key Return
  expect_picture logged
}

if logged_workout log; then
  xdotool type --delay 40 x
  xdotool key Return
  if wait_for 10 window_gone && wait_for 20 box_shown; then
    gone && fail "[log] the program did not wait for the box to close"
    [ "$(cat "$work/log/output")" = "$report" ] || fail "[log] standard error: $(cat "$work/log/output")"
    # The pointer over the box gives it the keyboard, once the focus is the
    # root window's again: the server does not reset between the programs,
    # and a closed SDL window leaves the focus on none.
    xdotool windowfocus --sync "$(xdotool search --maxdepth 0 --name '' | head -n 1)"
    geometry=$(message_box)
    size=${geometry%%+*}
    place=${geometry#*+}
    xdotool mousemove $((${place%%+*} + ${size%%x*} / 2)) $((${place#*+} + ${size#*x} / 2))
    xdotool key Return
    expect_end log 0
    box_shown && fail "[log] the message box is still there"
  else
    fail "[log] no message box after the window (windows: $(xwininfo -root -children | grep '"'))"
  fi
fi
if logged_workout log-signal; then
  kill -TERM "$program_pid"
  expect_end log-signal 143
  box_shown && fail "[log-signal] a message box after SIGTERM"
  # (A sanitizer build adds its summary after the end.)
  grep -qxF -- "$report" "$work/log-signal/output" || fail "[log-signal] standard error: $(cat "$work/log-signal/output")"
fi

# 10. A second copy on the profile of a running one, started as from the
# desktop menu (standard error not a terminal): it shows nothing of the
# program, says why in a message box, which Enter closes, and on standard
# error, and ends with status 1; the first one goes on.
if logged_profile=$work/second-profile && mkdir "$logged_profile" && cp "$pictures_file" "$logged_profile/" &&
  start_program first --folder "$logged_profile" && expect_picture home cut_title_then; then
  first_pid=$program_pid
  "$program" --folder "$logged_profile" >"$work/second-output" 2>&1 &
  second_pid=$!
  if wait_for 20 box_shown; then
    # The first copy's full-screen window covers the screen and holds the
    # keyboard: the box is raised over it and given the keyboard.
    box=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) "VORNAK MASTER": ().*/\1/p' | head -n 1)
    xdotool windowraise "$box" windowfocus --sync "$box" key Return
  else
    fail "[second] no message box (windows: $(xwininfo -root -children | grep '"'))"
  fi
  wait_for 10 sh -c "! kill -0 $second_pid 2>/dev/null" || { fail "[second] the second copy did not end"; kill -KILL "$second_pid"; }
  wait "$second_pid"
  status=$?
  [ "$status" = 1 ] || fail "[second] exit status $status, expected 1"
  grep -q "another copy of the program is already running with the profile in $logged_profile" \
    "$work/second-output" || fail "[second] standard error: $(cat "$work/second-output")"
  kill -0 "$first_pid" 2>/dev/null || fail "[second] the first copy has gone"
  # The pointer back over the first copy's window gives it the keyboard.
  find_window && xdotool mousemove --window "$window" 100 100
  xdotool type --delay 40 x
  xdotool key Return
  expect_end first 0
fi

if [ "$failures" -ne 0 ]; then
  echo "window_xvfb: $failures check(s) failed"
  exit 1
fi
echo "window_xvfb: passed"
