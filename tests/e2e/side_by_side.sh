# Cases of a tmux test run side by side; sourced after tmux_session.sh and
# tmux_checks.sh. Each case runs in a background subshell with a tmux server
# of its own (the `tmx` of the subshell talks to it) and folders named after
# its sessions; every wait in it is bounded (wait_for), so each case ends.
# At most `case_jobs` cases run at once: as many as there are processors,
# unless VORNAK_E2E_CASE_JOBS says otherwise.

case_jobs=${VORNAK_E2E_CASE_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$case_jobs" -ge 1 ] 2>/dev/null || case_jobs=1
cases_started=  # NAME:PID of every case, in the order they were started
cases_running=  # the PIDs of the cases that may still run

# Waits for the oldest cases still running until fewer than `case_jobs` run.
wait_for_a_place() {
  set -- $cases_running
  while [ $# -ge "$case_jobs" ]; do
    wait "$1"
    shift
  done
  cases_running="$*"
}

# Starts FUNCTION ARGUMENT... as the case NAME, its output kept in
# $work/NAME.log and its count of failures in $work/NAME.failures.
side_by_side() {  # NAME FUNCTION [ARGUMENT...]
  case_name=$1
  shift
  wait_for_a_place
  (
    socket=$work/$case_name.sock
    failures=0
    "$@"
    echo "$failures" >"$work/$case_name.failures"
    tmx kill-server >/dev/null 2>&1
  ) >"$work/$case_name.log" 2>&1 &
  cases_started="$cases_started $case_name:$!"
  cases_running="$cases_running $!"
}

# Waits for every case, shows each one's output and outcome in the order
# they were started and adds their failures to `failures`; a case that did
# not get to its end counts as one.
side_by_side_end() {
  for started in $cases_started; do
    wait "${started#*:}"
    case_name=${started%:*}
    cat "$work/$case_name.log"
    case_failures=$(cat "$work/$case_name.failures" 2>/dev/null) || {
      echo "FAIL [$case_name]: the case did not get to its end"
      case_failures=1
    }
    if [ "$case_failures" -eq 0 ]; then
      echo "$case_name: passed"
    else
      echo "$case_name: $case_failures check(s) failed"
    fi
    failures=$((failures + case_failures))
  done
  cases_started=
  cases_running=
}

# Ends the cases still running, and their tmux servers, before the cleanup
# of tmux_session.sh removes their folders: the test itself has ended.
side_by_side_stop() {
  for started in $cases_started; do kill "${started#*:}" 2>/dev/null; done
  for case_socket in "$work"/*.sock; do
    [ -S "$case_socket" ] && tmux -S "$case_socket" kill-server >/dev/null 2>&1
  done
}
trap 'side_by_side_stop; cleanup' EXIT
