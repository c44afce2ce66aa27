#!/bin/sh
# The sound of a workout through a real sound server: a PulseAudio daemon of
# the test's own with a null sink, the terminal host under tmux playing into
# it through SDL's pulseaudio driver, the sink's monitor recorded with parec.
# The program's sound device rests while the menu waits (SDL's audio thread
# stands still) and plays through the countdown; then a workout at rate 30,
# the device resting between the half strokes, whose onsets over 3 minutes of
# strokes are matched to the simulator's tone log of the same profile and
# keys: the drift on the host's clock under 20 ppm, every onset within 5 ms
# (each first after a rest), no tone missing and no gap inside a tone of
# 50 ms or more (shorter ones, the server's own stream running dry on a busy
# machine, are counted and told).
#
# Usage: sound_pulseaudio.sh VORNAK20 VORNAK20-SIM PICTURES
# For bench/sound_run: VORNAK_SOUND_STROKES_S sets the seconds of strokes
# recorded (180), VORNAK_SOUND_RATE the stroke rate (30), VORNAK_SOUND_LEVEL
# the level (1),
# VORNAK_SOUND_CPU_S=S adds the program's processor share over S seconds of
# the resting menu and of the strokes, VORNAK_SOUND_KEEP=DIR keeps the
# recording, the logs and the figures there.
# Exit status 0: passed, 1: failed, 77: skipped (no tmux, no python3, or no
# PulseAudio that starts here).
set -u

here=$(cd "$(dirname "$0")" && pwd)
# expect_arguments, absolute.
. "$here/script_arguments.sh"
expect_arguments 3 3 "VORNAK20 VORNAK20-SIM PICTURES" $#
program=$(absolute "$1")
simulator=$(absolute "$2")
pictures=$(absolute "$3")
# new_profile_script.
. "$here/../support/new_profile_script.sh"
strokes_s=${VORNAK_SOUND_STROKES_S:-180}
rate=${VORNAK_SOUND_RATE:-30}
level=${VORNAK_SOUND_LEVEL:-1}
cpu_s=${VORNAK_SOUND_CPU_S:-}

if ! command -v python3 >/dev/null 2>&1; then
  echo "SKIP: python3 is not installed"
  exit 77
fi
# The onsets measure the program's timing, not the scheduler's: where the
# test may (as root), it and everything it starts (the sound server, the
# recorder, the program) run ahead of the other tests of a busy machine,
# whose CPU-bound tests starved the stream on two cores.
renice -n -10 -p $$ >/dev/null 2>&1 || true
# work, tmx, term; skips without tmux.
work_name=vornak-sound
. "$here/tmux_session.sh"
. "$here/pulse_server.sh"
recorder=
stop_all() {
  [ -n "$recorder" ] && kill "$recorder" 2>/dev/null && wait "$recorder" 2>/dev/null
  tmx kill-server >/dev/null 2>&1
  pulse_stop
  if [ -n "${VORNAK_SOUND_KEEP:-}" ]; then
    mkdir -p "$VORNAK_SOUND_KEEP" && cp "$work"/sound.* "$work/sim/tones" "$work/pulse/log" "$VORNAK_SOUND_KEEP/" 2>/dev/null
  fi
  cleanup
}
trap stop_all EXIT
if ! pulse_start; then
  echo "SKIP: $pulse_why"
  exit 77
fi

# fail, wait_for, pane, shows, exists, cut_title.
. "$here/tmux_checks.sh"
session=sound

# The profile, made on the simulator: a new one (level 1: five repetitions
# of a minute, a minute of rest between) at rate 30, a half stroke a second.
mkdir "$work/profile" "$work/run" "$work/sim" || exit 1
cp "$pictures" "$work/profile/" || exit 1
{
  new_profile_script Ada 36
  cat <<SCRIPT
until SELECTION:?
type e
key Enter
until NEW NAME:
key Enter
until NEW AGE:
key Enter
until NEW TENSION:
key Enter
until NEW RATE:
type $rate
key Enter
until NEW LEVEL:
type $level
key Enter
until Rate   :  $(printf '%2d' "$rate")
type x
key Enter
SCRIPT
} >"$work/profile/script"
if ! (cd "$work/profile" && "$simulator" script >output 2>&1); then
  echo "FAIL: the simulator did not make the profile:"
  cat "$work/profile/output"
  exit 1
fi
for folder in run sim; do cp "$pictures" "$work/profile/vornak20.dat" "$work/$folder/" || exit 1; done

# The same workout on the simulator: S at the menu, the tones logged.
printf 'until SELECTION:?\ntype s\nkey Enter\nwait %s\n' "$((strokes_s + 40))" >"$work/sim/script"
(cd "$work/sim" && "$simulator" --tones tones script >output 2>&1)
if [ ! -s "$work/sim/tones" ]; then
  echo "FAIL: the simulator logged no tones:"
  cat "$work/sim/output"
  exit 1
fi

python3 "$here/sound_onsets.py" record "$pulse_sink.monitor" "$work/sound.raw" "$work/sound.times" \
  --seconds $((strokes_s + 200)) &
recorder=$!
wait_for "the recording" test -s "$work/sound.times" || exit 1

# The program in the pane, its process id and then its exit status noted.
tmx new-session -d -s "$session" -x 80 -y 25 \
  "cd '$work/run' && sh -c 'echo \$\$ >../pid; exec env -u DISPLAY -u WAYLAND_DISPLAY TERM=$term SDL_AUDIODRIVER=pulseaudio \"\$0\"' '$program'; echo \$? >../status; exec sleep 3600" ||
  exit 1
cut_title || exit 1
wait_for "the menu prompt" shows "SELECTION:?" || exit 1
pid=$(cat "$work/pid")
[ "$(pulse_streams)" -ge 1 ] || fail "the program plays no stream into the sound server"
# SDL's audio thread stands still while the device rests: its count of
# context switches stays as it is.
audio_switches() {
  for task in /proc/"$pid"/task/*; do
    case $(cat "$task/comm" 2>/dev/null) in
      SDLAudioP*) awk '/ctxt_switches/ { n += $2 } END { print n }' "$task/status" ;;
    esac
  done
}
device_rests() {
  before=$(audio_switches)
  sleep 0.5
  [ -n "$before" ] && [ "$before" = "$(audio_switches)" ]
}
wait_for "the sound device to rest at the menu" device_rests
# The processor time of all the program's threads over `cpu_s` seconds, as
# a share of one core.
cpu_share() {
  ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
  before=$(ticks)
  sleep "$cpu_s"
  awk -v t=$(($(ticks) - before)) -v hz="$(getconf CLK_TCK)" -v s="$cpu_s" 'BEGIN { printf "%.3f", 100 * t / hz / s }'
}
[ -n "$cpu_s" ] && cpu_idle=$(cpu_share)
tmx send-keys -t "$session" s Enter
wait_for "the countdown" shows "Prepare to start" || exit 1
device_rests && fail "the sound device rests during the countdown"
# The countdown takes 17 s, then the strokes.
if [ -n "$cpu_s" ]; then
  sleep 19
  cpu_workout=$(cpu_share)
  sleep $((strokes_s - cpu_s))
else
  sleep $((strokes_s + 19))
fi
kill "$recorder" 2>/dev/null
wait "$recorder" 2>/dev/null
recorder=
# The break ends the program at the next beat; its end closes the device,
# resting or not.
tmx send-keys -t "$session" C-c
wait_for "the break's report" shows "Hit any key to return to system" && tmx send-keys -t "$session" q
wait_for "the program's end" test -s "$work/status"

echo "figures:"
python3 "$here/sound_onsets.py" compare "$work/sound.raw" "$work/sound.times" "$work/sim/tones" \
  --max-drift-ppm 20 --max-onset-ms 5 --max-dropout-ms 50 --errors "$work/sound.errors" >"$work/sound.figures"
compared=$?
if [ -n "$cpu_s" ]; then
  printf 'cpu_idle_percent=%s\ncpu_workout_percent=%s\n' "$cpu_idle" "$cpu_workout" >>"$work/sound.figures"
fi
sed 's/^/  /' "$work/sound.figures"
[ "$compared" -eq 0 ] || failures=$((failures + 1))

if [ "$failures" -ne 0 ]; then
  echo "sound_pulseaudio: $failures check(s) failed"
  exit 1
fi
echo "sound_pulseaudio: passed"
