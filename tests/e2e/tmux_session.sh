# The start the tmux tests share; sourced by them with `work_name` set to the
# name of their temporary folder. Skips the test (exit status 77) without
# tmux; makes the folder `work`, removed on exit together with the test's own
# tmux server, which `tmx` talks to; picks the terminal type `term`.

if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/$work_name.XXXXXX") || exit 1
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
