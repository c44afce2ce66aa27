#!/bin/sh
# Runs page_test.py once the page is built, in ENGINE: chromium (the
# default), firefox or webkit (what it needs: page_built.sh).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/script_arguments.sh"
. "$here/page_built.sh"
expect_arguments 3 4 "PAGE NATIVE_SIM PICTURE_FILE [chromium|firefox|webkit]" $#
require_web_file "$(absolute "$1")"
engine=${4:-chromium}
require_web_python
require_engine "$engine"
exec "$python" -W ignore::ResourceWarning "$here/page_test.py" "$(absolute "$1")" "$(absolute "$2")" \
  "$(absolute "$3")" --engine "$engine"
