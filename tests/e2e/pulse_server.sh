# A PulseAudio sound server of the caller's own, for the tests and the
# benchmarks that play the program's sound through a real one; sourced with
# `work` set to the caller's temporary folder. `pulse_start` starts a daemon
# with its runtime folder, state, home and socket in "$work/pulse", a null
# sink `pulse_sink` (48 kHz mono floats, recorded from `pulse_sink.monitor`)
# and nothing else: no default script, no autospawn, no D-Bus, no other
# daemon asked or touched. It exports what points the clients of this
# process (SDL, parec, pactl) at it. Returns 1 with the reason in
# `pulse_why` when no daemon starts here; `pulse_stop` ends it.
#
# As root the daemon warns that it is meant for a user, and runs.

pulse_sink=vornak_test
pulse_pid=

pulse_start() {
  pulse_why=
  for tool in pulseaudio parec pactl; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      pulse_why="$tool is not installed (Debian: pulseaudio pulseaudio-utils)"
      return 1
    fi
  done
  pulse_dir=$work/pulse
  mkdir -p "$pulse_dir/runtime" "$pulse_dir/state" "$pulse_dir/home/.config" || return 1
  printf 'autospawn = no\n' >"$pulse_dir/client.conf"
  HOME=$pulse_dir/home
  XDG_CONFIG_HOME=$pulse_dir/home/.config
  XDG_RUNTIME_DIR=$pulse_dir/runtime
  PULSE_RUNTIME_PATH=$pulse_dir/runtime
  PULSE_STATE_PATH=$pulse_dir/state
  PULSE_CLIENTCONFIG=$pulse_dir/client.conf
  PULSE_SERVER=unix:$pulse_dir/runtime/native
  export HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR PULSE_RUNTIME_PATH PULSE_STATE_PATH PULSE_CLIENTCONFIG PULSE_SERVER
  unset DBUS_SESSION_BUS_ADDRESS PULSE_SINK PULSE_SOURCE
  pulseaudio -n --daemonize=no --use-pid-file=no --system=no --exit-idle-time=-1 \
    --realtime=no --log-target=stderr \
    -L "module-native-protocol-unix socket=$pulse_dir/runtime/native auth-anonymous=1" \
    -L "module-null-sink sink_name=$pulse_sink rate=48000 channels=1 format=float32le" \
    2>"$pulse_dir/log" &
  pulse_pid=$!
  tries=0
  until pactl info >/dev/null 2>&1; do
    tries=$((tries + 1))
    if ! kill -0 "$pulse_pid" 2>/dev/null || [ "$tries" -ge 100 ]; then
      pulse_why="pulseaudio does not start here: $(grep '^E:' "$pulse_dir/log" | head -n 1)"
      pulse_stop
      return 1
    fi
    sleep 0.1
  done
  pactl set-default-sink "$pulse_sink" >/dev/null 2>&1
  return 0
}

pulse_stop() {
  [ -n "$pulse_pid" ] || return 0
  kill "$pulse_pid" 2>/dev/null
  wait "$pulse_pid" 2>/dev/null
  pulse_pid=
}

# The program's streams on the server now (none while its device rests).
pulse_streams() { pactl list short sink-inputs 2>/dev/null | wc -l; }
