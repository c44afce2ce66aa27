#!/bin/sh
# Runs page_test.py once the page is built, in ENGINE: chromium (the
# default), firefox or webkit (what it needs: page_built.sh).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/script_arguments.sh"
. "$here/page_built.sh"
require_page_test "$@"
exec "$python" -W ignore::ResourceWarning "$here/page_test.py" "$(absolute "$1")" "$(absolute "$2")" \
  "$(absolute "$3")" --engine "$engine"
