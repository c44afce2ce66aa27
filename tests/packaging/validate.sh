#!/bin/sh
# What the desktop and Debian validators say of the installed files: the
# desktop entry (desktop-file-validate), the AppStream metadata (appstreamcli
# validate --no-net, warnings included), the manual page (man --warnings) and
# the Debian package that cpack makes (lintian --pedantic: errors, warnings
# and pedantic tags fail, and so does every hardening tag, even one given for
# information; the other information tags are listed). A sanitizer build,
# which is never shipped, goes without the checked C library functions (see
# cmake/hardening.cmake): its package is not held to that one tag.
#
# Usage: validate.sh SOURCE_DIR BUILD_DIR
# Exit status 0: passed, 1: failed, 77: skipped (none of the validators is
# installed; tools/setup-debian --tests installs them).
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 SOURCE_DIR BUILD_DIR" >&2
  exit 1
fi
source=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/vornak-validate.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
trap 'exit 1' HUP INT PIPE TERM

failures=0
ran=0
fail() {
  echo "FAIL: $1"
  cat "$work/out"
  failures=$((failures + 1))
}
have() {
  if command -v "$1" >/dev/null 2>&1; then
    ran=$((ran + 1))
    return 0
  fi
  echo "validate: $1 is not installed; not checked"
  return 1
}

if have desktop-file-validate; then
  # Hints are advice; errors and warnings fail.
  desktop-file-validate "$source/packaging/vornak20.desktop" >"$work/out" 2>&1
  status=$?
  if [ "$status" -ne 0 ] || grep -qE 'error:|warning:' "$work/out"; then fail "desktop-file-validate"; fi
fi

if have appstreamcli; then
  appstreamcli validate --no-net "$source/packaging/org.vornak.vornak20.metainfo.xml" >"$work/out" 2>&1 ||
    fail "appstreamcli validate --no-net"
fi

if have man; then
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$build/packaging/vornak20.1.gz" >/dev/null 2>"$work/out"
  [ -s "$work/out" ] && fail "man --warnings"
fi

sanitized() { grep -qx 'VORNAK_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; }

if have lintian && have cpack; then
  if (cd "$build" && cpack -G DEB -B "$work/package") >"$work/out" 2>&1; then
    lintian --pedantic --display-info --tag-display-limit 0 "$work"/package/vornak20_*.deb >"$work/out" 2>&1
    hardening=$(grep -E '^[A-Z]: [^ ]+ hardening-' "$work/out")
    if sanitized; then hardening=$(printf '%s\n' "$hardening" | grep -v hardening-no-fortify-functions); fi
    if grep -qE '^[EWP]: ' "$work/out"; then
      fail "lintian"
    elif [ -n "$hardening" ]; then
      fail "lintian: the program lacks some hardening"
    else
      grep -E '^I: ' "$work/out"
    fi
  else
    fail "cpack -G DEB"
  fi
fi

if [ "$ran" -eq 0 ]; then
  echo "SKIP: no validator is installed"
  exit 77
fi
if [ "$failures" -ne 0 ]; then
  echo "validate: $failures validator(s) failed"
  exit 1
fi
echo "validate: passed"
