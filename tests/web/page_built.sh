# What the web tests need, sourced by them after script_arguments.sh: the
# web build, Debian's python3 with python3-selenium (a python3 of its own on
# the PATH may lack it), and the browser engine. Without one a test is
# skipped (status 77), unless VORNAK_REQUIRE_WEB is set (tools/run-tests
# sets it), where it fails.
web_missing() {  # WHAT
  [ -n "${VORNAK_REQUIRE_WEB:-}" ] && { echo "no $1" >&2; exit 1; }
  echo "SKIPPED: no $1"
  exit 77
}
require_web_file() {  # FILE
  [ -f "$1" ] && return 0
  if [ -n "${VORNAK_REQUIRE_WEB:-}" ]; then
    echo "$1 is missing: build the web page first (tools/build-web)" >&2
    exit 1
  fi
  echo "SKIPPED: $1 is missing (tools/build-web makes it)"
  exit 77
}

# Sets `python` to a python3 that has selenium.
require_web_python() {
  python=/usr/bin/python3
  [ -x "$python" ] || python=python3
  "$python" -c "import selenium" 2>/dev/null || web_missing python3-selenium
}

require_engine() {  # chromium|firefox|webkit
  case $1 in
    chromium) ;;
    firefox)
      command -v "${VORNAK_FIREFOX:-firefox-esr}" >/dev/null 2>&1 || web_missing "firefox-esr (set VORNAK_FIREFOX)" ;;
    webkit)
      command -v "${VORNAK_WEBKITWEBDRIVER:-WebKitWebDriver}" >/dev/null 2>&1 ||
        web_missing "WebKitWebDriver (webkit2gtk-driver; set VORNAK_WEBKITWEBDRIVER)"
      [ -x "${VORNAK_MINIBROWSER:-/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser}" ] ||
        web_missing "MiniBrowser (libwebkit2gtk-4.1-0; set VORNAK_MINIBROWSER)"
      command -v "${VORNAK_XVFB:-Xvfb}" >/dev/null 2>&1 || web_missing "Xvfb (xvfb)" ;;
    *) echo "no engine $1 (chromium, firefox or webkit)" >&2; exit 1 ;;
  esac
}

# The arguments of a page test, PAGE NATIVE_SIM PICTURE_FILE [ENGINE], and
# what it needs: sets `engine` (chromium unless named) and `python`.
require_page_test() {
  expect_arguments 3 4 "PAGE NATIVE_SIM PICTURE_FILE [chromium|firefox|webkit]" $#
  require_web_file "$(absolute "$1")"
  engine=${4:-chromium}
  require_web_python
  require_engine "$engine"
}
