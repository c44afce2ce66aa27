#!/bin/sh
# Runs page_sound_test.py under a PulseAudio daemon of the test's own with a
# null sink (tests/e2e/pulse_server.sh), which the browser plays into and
# the test records; with Debian's python3, which has python3-selenium.
# ENGINE: chromium (the default), firefox or webkit. Skipped (77) without
# python3-selenium or a PulseAudio that starts here, unless
# VORNAK_REQUIRE_WEB is set, or without the engine.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/script_arguments.sh"
. "$here/page_built.sh"
expect_arguments 3 4 "PAGE NATIVE_SIM PICTURE_FILE [ENGINE]" $#
require_web_file "$(absolute "$1")"
python=/usr/bin/python3
[ -x "$python" ] || python=python3
skip() {
  [ -n "${VORNAK_REQUIRE_WEB:-}" ] && { echo "$1" >&2; exit 1; }
  echo "SKIPPED: $1"
  exit 77
}
"$python" -c "import selenium" 2>/dev/null || skip "no python3-selenium"
work=$(mktemp -d "${TMPDIR:-/tmp}/vornak-page-sound.XXXXXX") || exit 1
. "$here/../e2e/pulse_server.sh"
finish() {
  pulse_stop
  rm -rf "$work"
}
trap finish EXIT
pulse_start || skip "$pulse_why"
VORNAK_PULSE_SINK=$pulse_sink "$python" -W ignore::ResourceWarning "$here/page_sound_test.py" \
  "$(absolute "$1")" "$(absolute "$2")" "$(absolute "$3")" ${4:+--engine "$4"}
