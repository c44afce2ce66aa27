#!/bin/sh
# End to end in a real terminal emulator: runs vornak20 in xterm under Xvfb,
# with xterm's own TERM (xterm, a description of 8 colours) and a UTF-8
# locale, typed at with xdotool the way a person types. The first run reads
# the home screen's colours off a screenshot (blue screen, cyan course bars,
# bright white text through bold) and ends with X at the menu; the second
# makes a profile through the menu, rows a workout's first stroke (green,
# then magenta), stops it with Ctrl+C (xterm sends nothing for Ctrl+Break,
# so Ctrl+C is the terminal's break key) and a key. Each run must end with
# status 0 and the terminal's modes as they were.
#
# What the program wrote is read from xterm's own log of its input.
#
# Usage: terminal_xterm.sh VORNAK20 [FILE...]
# Each FILE is copied into the program's (fresh, temporary) working folder.
# Exit status 0: passed, 1: failed, 77: skipped (Xvfb, xterm, xdotool or
# ImageMagick missing). On a failure the work folder is kept.
set -u

here=$(cd "$(dirname "$0")" && pwd)
# expect_arguments, absolute.
. "$here/script_arguments.sh"
expect_arguments 1 "" "VORNAK20 [FILE...]" $#
program=$(absolute "$1")
shift
extra_files=
for file in "$@"; do extra_files="$extra_files $(absolute "$file")"; done

for tool in Xvfb xterm xdotool import convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (packages xvfb, xterm, xfonts-base, xdotool, imagemagick)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vornak-xterm.XXXXXX") || exit 1
xvfb_pid=
xterm_pid=
failures=0
stop_xterm() {
  [ -n "$xterm_pid" ] || return 0
  kill "$xterm_pid" 2>/dev/null
  wait "$xterm_pid" 2>/dev/null
  xterm_pid=
}
cleanup() {
  stop_xterm
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  if [ "$failures" -eq 0 ]; then rm -rf "$work"; else echo "kept for a look: $work"; fi
}
trap cleanup EXIT
trap 'exit 1' HUP INT PIPE TERM

case_name=
fail() {
  echo "FAIL [$case_name]: $*"
  failures=$((failures + 1))
}

# wait_for and start_xvfb: what the tests under Xvfb share.
. "$here/xvfb_checks.sh"

# What runs in xterm: a shell that notes the terminal's type and modes, runs
# the program without a display, and notes its status and the modes again.
cat >"$work/pane.sh" <<'PANE'
case_dir=$1
program=$2
unset DISPLAY WAYLAND_DISPLAY
cd "$case_dir/run" || exit 1
echo "$TERM" >"$case_dir/term"
stty -g >"$case_dir/before"
"$program"
status=$?
stty -g >"$case_dir/after"
echo "$status" >"$case_dir/status"
exec sleep 3600
PANE

start_xvfb 1024x768 || exit 1
LANG=C.UTF-8
export LANG
unset LC_ALL LC_CTYPE

cell_width=
cell_height=
window=

# Starts xterm at the top left, 80 x 25 cells of the font `fixed`, running
# the program in $case_dir/run; gives it the keyboard. The title holds for 3
# seconds unless a key is pressed, and the key stays in the keyboard buffer
# for the menu's line: Ctrl+A, which means nothing in a line, cuts it short.
start_case() {  # NAME
  stop_xterm
  case_name=$1
  case_dir=$work/$1
  mkdir -p "$case_dir/run" || return 1
  for file in $extra_files; do cp "$file" "$case_dir/run/" || return 1; done
  xterm -geometry 80x25+0+0 -fn fixed -b 0 -l -lf "$case_dir/log" -e sh "$work/pane.sh" "$case_dir" "$program" \
    >"$case_dir/xterm.out" 2>&1 &
  xterm_pid=$!
  if ! wait_for 20 find_window; then
    fail "no xterm window appeared: $(cat "$case_dir/xterm.out")"
    return 1
  fi
  geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  cell_width=$((${geometry%x*} / 80))
  cell_height=$((${geometry#*x} / 25))
  # Without a window manager the keyboard goes where the pointer is.
  xdotool mousemove $((${geometry%x*} / 2)) $((${geometry#*x} / 2))
  wait_for 20 logged QUIRDEL && xdotool key ctrl+a
  wait_for 20 logged "SELECTION:?" || fail "the menu prompt did not come; TERM was '$(cat "$case_dir/term")'"
}
find_window() {
  window=$(xdotool search --onlyvisible --pid "$xterm_pid" 2>/dev/null | head -n 1)
  [ -n "$window" ]
}
logged() { LC_ALL=C grep -aqF -- "$1" "$case_dir/log" 2>/dev/null; }

# The colour at the middle of the cell in ROW and COLUMN (from 1), as R,G,B.
cell_colour() {  # ROW COLUMN
  x=$(($2 * cell_width - cell_width / 2))
  y=$(($1 * cell_height - cell_height / 2))
  import -window root "$work/screen.png" 2>/dev/null || return 1
  convert "$work/screen.png" -crop "1x1+$x+$y" +repage -depth 8 txt:- | sed -n 's/^0,0: (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
cell_is() { [ "$(cell_colour "$1" "$2")" = "$3" ]; }
expect_cell() {  # ROW COLUMN R,G,B WHAT
  wait_for 10 cell_is "$1" "$2" "$3" || fail "$4: cell $1,$2 shows $(cell_colour "$1" "$2"), expected $3"
}

# Whether the text of ROW, columns FIRST to LAST, has pixels of R,G,B in the
# last screenshot.
row_has_colour() {  # ROW FIRST LAST R,G,B
  width=$((($3 - $2 + 1) * cell_width))
  convert "$work/screen.png" -crop "${width}x${cell_height}+$((($2 - 1) * cell_width))+$((($1 - 1) * cell_height))" \
    +repage -unique-colors -depth 8 txt:- | grep -q "($4)"
}

type_line() {  # TEXT
  xdotool type --delay 40 "$1"
  xdotool key Return
}

status_is() { [ -f "$case_dir/status" ]; }
expect_restored() {
  if ! wait_for 10 status_is; then
    fail "the program did not end"
    return 1
  fi
  [ "$(cat "$case_dir/status")" = 0 ] || fail "exit status $(cat "$case_dir/status"), expected 0"
  cmp -s "$case_dir/before" "$case_dir/after" ||
    fail "terminal modes changed: $(cat "$case_dir/before") -> $(cat "$case_dir/after")"
  logged "$(printf '\033[?1049l')" || fail "the alternate screen was not left"
}

# xterm's default colours of the 8-colour terminal.
blue=0,0,238
cyan=0,205,205
green=0,205,0
magenta=205,0,205
bright_white=255,255,255

# 1. The home screen's colours, then X.
if start_case menu; then
  [ "$(cat "$case_dir/term")" = xterm ] || fail "xterm's TERM is '$(cat "$case_dir/term")', not xterm"
  expect_cell 17 60 "$blue" "the screen around the text"
  expect_cell 4 6 "$cyan" "the start bar"
  expect_cell 4 77 "$cyan" "the finish bar"
  row_has_colour 11 1 19 "$bright_white" || fail "'**** USER DATA ****' is not in bright white"
  type_line x
  expect_restored
fi

# 2. A new profile, a workout's first stroke, Ctrl+C and a key.
if start_case workout; then
  type_line c
  wait_for 10 logged "Proceed" && type_line y
  wait_for 10 logged "NAME:" && type_line Ada
  wait_for 10 logged "AGE:" && type_line 36
  wait_for 10 logged "Mn.REST" && type_line s
  # The countdown before the first stroke takes 17 s.
  if wait_for 40 logged "STROKE"; then
    expect_cell 20 60 "$green" "the drive of the stroke"
    wait_for 20 logged "RETURN" && expect_cell 20 60 "$magenta" "the return of the stroke"
  else
    fail "no stroke came"
  fi
  xdotool key ctrl+c
  if wait_for 20 logged "Hit any key"; then
    xdotool key q
  else
    fail "the break's report did not come"
  fi
  expect_restored
fi

if [ "$failures" -ne 0 ]; then
  echo "terminal_xterm: $failures check(s) failed"
  exit 1
fi
echo "terminal_xterm: passed"
