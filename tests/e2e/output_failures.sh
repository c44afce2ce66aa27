#!/bin/sh
# Output that cannot be written is a failure: --help, --version and
# --logbook into a full device (a node of the test's own, made as root) end
# with status 1 and say why; into a pipe whose reader has gone they end
# quietly by SIGPIPE, as command-line tools do.
#
# Usage: output_failures.sh VORNAK20
# Exit status 0: passed, 1: failed.
set -u
program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/vornak-output.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
mkdir "$work/profile"
printf '%s\n%s\n' \
  "start,name,age,level,tension,rate,repetitions,work_minutes,rest_minutes,beats_15s,pulse_bpm,zone_lower,zone_upper,level_move,level_after,tension_after,length_s" \
  "1990-07-15T09:00:19+02:00,Anna,41,3,2,20,5,2,1,30,120,126,162,same,3,2,900" >"$work/profile/vornak20-logbook.csv"

if mknod "$work/full" c 1 7 2>/dev/null; then
  for options in --help --version "--logbook --folder $work/profile"; do
    # shellcheck disable=SC2086 # the options are words
    "$program" $options >"$work/full" 2>"$work/err"
    status=$?
    [ "$status" -eq 1 ] || fail "$options into a full device: status $status"
    grep -qx "vornak20: cannot write the output (No space left on device)" "$work/err" ||
      fail "$options into a full device said: $(cat "$work/err")"
  done
else
  echo "skipped the full device: no device node can be made here"
fi

# A pipe whose reader is gone before the first byte.
for options in --help "--logbook --folder $work/profile"; do
  # shellcheck disable=SC2086
  python3 -c '
import os, signal, subprocess, sys
read, write = os.pipe()
os.close(read)
done = subprocess.run(sys.argv[1:], stdout=write, stderr=subprocess.PIPE)
sys.stdout.write("%d %s" % (done.returncode, done.stderr.decode()))
' "$program" $options >"$work/pipe"
  [ "$(cat "$work/pipe")" = "-13 " ] || fail "$options into a closed pipe: $(cat "$work/pipe")"
done

[ "$failures" -eq 0 ] || exit 1
echo "output_failures: passed"
