#!/bin/sh
# tools/setup-debian as root and as a user, against stand-ins of id,
# dpkg-query, sudo and apt-get that write down how they were called (the
# sudo stand-in clears the environment, as sudo does): root installs what is
# missing without sudo, a user through sudo, a user without sudo is told
# what to do, and apt-get is never left to ask a question on the way.
#
# Usage: setup_debian.sh SOURCE_DIR
# Exit status 0: passed, 1: failed.
set -u

if [ $# -ne 1 ]; then
  echo "usage: $0 SOURCE_DIR" >&2
  exit 1
fi
setup=$(cd "$1" && pwd)/tools/setup-debian
work=$(mktemp -d "${TMPDIR:-/tmp}/vornak-setup.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
trap 'exit 1' HUP INT PIPE TERM

failures=0
fail() {
  echo "FAIL [$case_name]: $1"
  sed 's/^/   /' "$work/$case_name.calls" "$work/$case_name.out" 2>/dev/null
  failures=$((failures + 1))
}

# The stand-ins, on a PATH of their own that holds nothing else but grep and
# env, so that no real sudo or apt-get can be reached.
stubs=$work/stubs
mkdir -p "$stubs"
for tool in grep env; do ln -s "$(command -v "$tool")" "$stubs/$tool"; done
cat >"$stubs/id" <<'EOF'
#!/bin/sh
echo "$STUB_UID"
EOF
# Every package but console-data is installed.
cat >"$stubs/dpkg-query" <<'EOF'
#!/bin/sh
for package; do :; done
[ "$package" = console-data ] && exit 1
printf 'install ok installed'
EOF
cat >"$stubs/sudo" <<'EOF'
#!/bin/sh
echo "sudo" >>"$STUB_CALLS"
exec env -i PATH="$PATH" STUB_CALLS="$STUB_CALLS" "$@"
EOF
cat >"$stubs/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $* (DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-})" >>"$STUB_CALLS"
EOF
chmod +x "$stubs"/*

# Runs setup-debian as the user UID, with or without sudo on the PATH.
run_case() {
  case_name=$1
  calls=$work/$case_name.calls
  : >"$calls"
  if [ "$3" = without-sudo ]; then mv "$stubs/sudo" "$work/sudo"; fi
  env -i PATH="$stubs" STUB_UID="$2" STUB_CALLS="$calls" /bin/sh "$setup" >"$work/$case_name.out" 2>&1
  status=$?
  if [ "$3" = without-sudo ]; then mv "$work/sudo" "$stubs/sudo"; fi
}
calls_are() { [ "$(cat "$calls")" = "$1" ]; }

run_case root 0 with-sudo
[ "$status" -eq 0 ] || fail "exit status $status"
calls_are "apt-get update -q (DEBIAN_FRONTEND=noninteractive)
apt-get install -y -q --no-install-recommends console-data (DEBIAN_FRONTEND=noninteractive)" ||
  fail "root does not install the missing package by apt-get alone, without questions"

run_case user 1000 with-sudo
[ "$status" -eq 0 ] || fail "exit status $status"
calls_are "sudo
apt-get update -q (DEBIAN_FRONTEND=noninteractive)
sudo
apt-get install -y -q --no-install-recommends console-data (DEBIAN_FRONTEND=noninteractive)" ||
  fail "a user does not install the missing package through sudo, without questions"

run_case user-without-sudo 1000 without-sudo
[ "$status" -ne 0 ] || fail "exit status 0 although nothing could be installed"
[ -s "$calls" ] && fail "apt-get was called without root and without sudo"
grep -q "sudo" "$work/$case_name.out" || fail "the message does not name sudo"

if [ "$failures" -ne 0 ]; then
  echo "setup_debian: $failures check(s) failed"
  exit 1
fi
echo "setup_debian: passed"
