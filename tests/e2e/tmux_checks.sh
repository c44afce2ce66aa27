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
