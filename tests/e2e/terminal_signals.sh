#!/bin/bash
# Every signal whose default action would end the program ends it through
# the restore: under tmux, at the first pass's title (a picture up, the
# cursor hidden, the terminal raw), each signal is sent from outside, and
# the program must be gone within a second with the status 128 + n and the
# terminal as it was (tmux_lib.sh: check_restored). The signals are found
# as the program finds them: every one there is, but those that cannot be
# caught and those whose default does not end a process. The faults among
# them (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) only ask
# the program to end when another process sends them, and nothing may call
# them a fatal error (terminal_exits.sh has a fault of the program's own).
#   terminal_signals.sh VGAPOLY
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_lib.sh"

NOT_ENDING=" KILL STOP CHLD CONT TSTP TTIN TTOU URG WINCH "

ends_by() {  # ends_by NAME:NUMBER
  local name=${1%%:*} number=${1#*:}
  start_session 90 30
  run_program "--display=terminal"
  wait_for '^Take a look\.\.\.\.\.$' 20 || die "SIG$name: no opening text"
  tm send-keys -t "$session" x
  wait_for_picture 20 || die "SIG$name: no picture at the title"
  kill -"$number" "$(cat "$work/$session.pid")"
  gone_within_a_second || fail "SIG$name: still running a second later"
  check_restored "SIG$name" $((128 + number))
  grep -q 'fatal error' "$work/$session.ended" && fail "SIG$name from outside called a fault: $(grep 'fatal error' "$work/$session.ended")"
}

signals=()
for ((n = 1; n <= $(kill -l RTMAX); n++)); do
  # The C library keeps two for itself, which have no name.
  name=$(kill -l "$n" 2>/dev/null) && [ -n "$name" ] || continue
  [[ $NOT_ENDING == *" $name "* ]] && continue
  signals+=("ends_by $name:$n")
done

batch=12 run_scenarios "${signals[@]}"

[ "$failed" -eq 0 ] && echo "PASS: ${#signals[@]} signals"
exit "$failed"
