#!/bin/sh
# Runs page_sound_test.py under a PulseAudio daemon of the test's own with a
# null sink (tests/e2e/pulse_server.sh), which the browser plays into and
# the test records, in ENGINE: chromium (the default), firefox or webkit.
# Skipped (77) without what page_built.sh names or a PulseAudio that starts
# here, unless VORNAK_REQUIRE_WEB is set.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/script_arguments.sh"
. "$here/page_built.sh"
require_page_test "$@"
work=$(mktemp -d "${TMPDIR:-/tmp}/vornak-page-sound.XXXXXX") || exit 1
. "$here/../e2e/pulse_server.sh"
finish() {
  pulse_stop
  rm -rf "$work"
}
trap finish EXIT
pulse_start || web_missing "sound server: $pulse_why"
VORNAK_PULSE_SINK=$pulse_sink "$python" -W ignore::ResourceWarning "$here/page_sound_test.py" \
  "$(absolute "$1")" "$(absolute "$2")" "$(absolute "$3")" --engine "$engine"
