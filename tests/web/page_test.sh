#!/bin/sh
# Runs page_test.py with Debian's python3, which has python3-selenium (a
# python3 of its own on the PATH may lack it), once the page is built, in
# ENGINE: chromium (the default), firefox or webkit. Skipped (status 77)
# when the engine is not installed, unless VORNAK_REQUIRE_WEB is set
# (tools/run-tests sets it), where that fails.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/script_arguments.sh"
. "$here/page_built.sh"
expect_arguments 3 4 "PAGE NATIVE_SIM PICTURE_FILE [chromium|firefox|webkit]" $#
require_web_file "$(absolute "$1")"
engine=${4:-chromium}
missing() {  # WHAT
  [ -n "${VORNAK_REQUIRE_WEB:-}" ] && { echo "no $1" >&2; exit 1; }
  echo "SKIPPED: no $1"
  exit 77
}
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c "import selenium" 2>/dev/null || missing python3-selenium
case $engine in
  chromium) ;;
  firefox)
    command -v "${VORNAK_FIREFOX:-firefox-esr}" >/dev/null 2>&1 || missing "firefox-esr (set VORNAK_FIREFOX)" ;;
  webkit)
    command -v "${VORNAK_WEBKITWEBDRIVER:-WebKitWebDriver}" >/dev/null 2>&1 ||
      missing "WebKitWebDriver (webkit2gtk-driver; set VORNAK_WEBKITWEBDRIVER)"
    [ -x "${VORNAK_MINIBROWSER:-/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser}" ] ||
      missing "MiniBrowser (libwebkit2gtk-4.1-0; set VORNAK_MINIBROWSER)"
    command -v "${VORNAK_XVFB:-Xvfb}" >/dev/null 2>&1 || missing "Xvfb (xvfb)" ;;
  *) echo "page_test.sh: no engine $engine (chromium, firefox or webkit)" >&2; exit 1 ;;
esac
exec "$python" -W ignore::ResourceWarning "$here/page_test.py" "$(absolute "$1")" "$(absolute "$2")" \
  "$(absolute "$3")" --engine "$engine"
