#!/bin/sh
# Runs site_test.py once the site is built (what it needs: page_built.sh).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/script_arguments.sh"
. "$here/page_built.sh"
expect_arguments 4 4 "SITE PAGE NATIVE_SIM PICTURE_FILE" $#
require_web_file "$(absolute "$1")/index.html"
require_web_python
require_engine chromium
exec "$python" -W ignore::ResourceWarning "$here/site_test.py" "$(absolute "$1")" "$(absolute "$2")" \
  "$(absolute "$3")" "$(absolute "$4")"
