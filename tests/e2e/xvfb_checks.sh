# What the tests under Xvfb share; sourced by them. `work` is the test's
# work folder, `fail` reports a failure; `xvfb_pid` is set for the cleanup.

# Polls `command...` every 0.1 s (after it has run) for up to `seconds`.
wait_for() {
  seconds=$1
  shift
  deadline=$(($(date +%s) + seconds))
  until "$@"; do
    [ "$(date +%s)" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

# Starts an X server of WIDTHxHEIGHT on a display number it picks itself and
# makes it the display of everything started from here on, with no sound
# device. False, after a report, when it does not start.
start_xvfb() {  # WIDTHxHEIGHT
  # -noreset: an X server resets itself when its last client goes, and a
  # program that connects meanwhile finds no display (SDL then falls back to
  # a driver that shows nothing); the tests start one program after another.
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  if ! wait_for 10 test -s "$work/display"; then
    fail "Xvfb did not start"
    cat "$work/xvfb.log"
    return 1
  fi
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
  unset WAYLAND_DISPLAY
  export SDL_AUDIODRIVER=dummy
  # No session bus: SDL would otherwise have libdbus start one for the
  # display (dbus-x11's autolaunch), a daemon of the user's that outlives the
  # program and keeps a connection to the X server open.
  export DBUS_SESSION_BUS_ADDRESS=disabled:
}
