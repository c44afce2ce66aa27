# Whether the web build is there; sourced by the web tests after
# script_arguments.sh. Without it a test is skipped (status 77), unless
# VORNAK_REQUIRE_WEB is set (tools/run-tests sets it), where it fails.
require_web_file() {  # FILE
  [ -f "$1" ] && return 0
  if [ -n "${VORNAK_REQUIRE_WEB:-}" ]; then
    echo "$1 is missing: build the web page first (tools/build-web)" >&2
    exit 1
  fi
  echo "SKIPPED: $1 is missing (tools/build-web makes it)"
  exit 77
}
