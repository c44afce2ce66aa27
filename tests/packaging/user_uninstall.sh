#!/bin/sh
# The README's user install, its Debian package recipe and its uninstall, in
# that order, with HOME in a folder of the test's own: the package's cpack
# run must not change what the uninstall removes, and the uninstall removes
# exactly what the user install put in ~/.local: the profile, the logbook and
# the user's other files there stay, and so does the package cpack made.
#
# Usage: user_uninstall.sh SOURCE_DIR BUILD_DIR
# Exit status 0: passed, 1: failed, 77: skipped (no cpack).
set -u

here=$(cd "$(dirname "$0")" && pwd)
# expect_arguments, absolute.
. "$here/../e2e/script_arguments.sh"
expect_arguments 2 2 "SOURCE_DIR BUILD_DIR" $#
source=$(cd "$1" && pwd) || exit 1
build=$(cd "$2" && pwd) || exit 1
command -v cpack >/dev/null 2>&1 || { echo "SKIP: no cpack"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/vornak-uninstall.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The commands as the README gives them.
uninstall_line=$(grep -o 'sh ~/.local/share/vornak20/uninstall' "$source/README.md" | head -n 1)
[ -n "$uninstall_line" ] || fail "the README names no uninstall of the user install"

home=$work/home
mkdir -p "$home/.local/share/vornak20" "$home/.local/bin" "$home/.local/share/applications"
# What the user has there already: a profile and a logbook, and files of
# other programs.
printf 'profile' >"$home/.local/share/vornak20/vornak20.dat"
printf 'start,name\n' >"$home/.local/share/vornak20/vornak20-logbook.csv"
printf 'mine' >"$home/.local/bin/other-program"
printf 'mine' >"$home/.local/share/applications/other.desktop"
listing() { (cd "$home" && find . -type f -o -type l | LC_ALL=C sort); }
before=$(listing)

if ! HOME=$home cmake --install "$build" --prefix "$home/.local" >"$work/install.log" 2>&1; then
  fail "cmake --install failed: $(cat "$work/install.log")"
fi
[ -x "$home/.local/bin/vornak20" ] || fail "the user install put no ~/.local/bin/vornak20"
[ -f "$home/.local/share/vornak20/uninstall" ] || fail "the user install put no uninstall"
# The package recipe, which installs the same build once more under /usr in
# a staging folder (its package written into the test's folder).
if ! (cd "$build" && HOME=$home cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1; then
  fail "cpack failed: $(cat "$work/cpack.log")"
fi
package=$(ls "$work"/package/vornak20_*.deb 2>/dev/null | head -n 1)
if [ -n "$package" ] && command -v dpkg-deb >/dev/null 2>&1; then
  dpkg-deb -c "$package" | grep -q 'uninstall' && fail "the package holds the user install's uninstall"
fi

# The README's uninstall, as the user gives it.
if ! (cd "$work" && HOME=$home sh -c "$uninstall_line") >"$work/uninstall.log" 2>&1; then
  fail "the uninstall failed: $(cat "$work/uninstall.log")"
fi
after=$(listing)
[ "$after" = "$before" ] || fail "after the uninstall ~ holds:
$after
expected what was there before:
$before"
[ "$(cat "$home/.local/share/vornak20/vornak20.dat")" = profile ] || fail "the profile was touched"
[ -z "$package" ] || [ -f "$package" ] || fail "the package was removed"
# Run again, there is nothing of the install to remove: it says so.
if (cd "$work" && HOME=$home sh -c "$uninstall_line") >"$work/again.log" 2>&1; then
  fail "an uninstall with nothing installed succeeded: $(cat "$work/again.log")"
fi

if [ "$failures" -ne 0 ]; then
  echo "user_uninstall: $failures check(s) failed"
  exit 1
fi
echo "user_uninstall: passed"
