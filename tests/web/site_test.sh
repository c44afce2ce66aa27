#!/bin/sh
# Runs site_test.py with Debian's python3, which has python3-selenium (a
# python3 of its own on the PATH may lack it), once the site is built.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/script_arguments.sh"
. "$here/page_built.sh"
expect_arguments 4 4 "SITE PAGE NATIVE_SIM PICTURE_FILE" $#
require_web_file "$(absolute "$1")/index.html"
python=/usr/bin/python3
[ -x "$python" ] || python=python3
if ! "$python" -c "import selenium" 2>/dev/null; then
  [ -n "${VORNAK_REQUIRE_WEB:-}" ] && { echo "no python3-selenium" >&2; exit 1; }
  echo "SKIPPED: no python3-selenium"
  exit 77
fi
exec "$python" -W ignore::ResourceWarning "$here/site_test.py" "$(absolute "$1")" "$(absolute "$2")" \
  "$(absolute "$3")" "$(absolute "$4")"
