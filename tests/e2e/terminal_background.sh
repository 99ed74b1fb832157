#!/bin/bash
# A run in the background, under tmux with an interactive shell's job
# control. Started with & (the terminal front end, the keys' raw mode with
# standard output a file, vgapoly-steps), or sent there with bg after Ctrl+Z
# or a SIGSTOP at the first pass's title, the job is stopped as the terminal
# stops a job that would take it from the background ("Stopped (tty
# output)"), with the terminal left to the shell; then the shell's kill
# ends it at once with the status its signal promises (kill %1 and kill
# -HUP %1 continue the job after the signal; SIGINT waits, as it does for
# any stopped job, for the job to be continued) and leaves the terminal as
# it was (tmux_lib.sh: check_restored). Brought to the foreground instead,
# it runs as if started there. And a job in the background of a group no
# shell is left to bring back (an orphaned one), which no stop can wait in,
# says so and ends (141), the terminal untouched. The cases go side by side.
#   terminal_background.sh VGAPOLY VGAPOLY_STEPS
set -u
bin=$1
steps=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_lib.sh"

job_pid() { cat "$work/$session.pid"; }

# PROGRAM ARGUMENTS as a job of the pane's shell, its pid recorded; TAIL
# ("&" for the background) after it.
start_job() {  # start_job PROGRAM ARGUMENTS [TAIL]
  local f="$work/$session"
  start_session 90 30
  tm send-keys -t "$session" "clear; stty -a >$f.before; sh -c 'echo \$\$ >$f.pid; exec $1 $2' ${3:-}" Enter
  until_ok 10 test -s "$f.pid" || die "the program did not start"
}

# At the first pass's title, a picture up and the terminal raw.
at_title() {
  wait_for '^Take a look\.\.\.\.\.$' 20 || die "no opening text"
  tm send-keys -t "$session" x
  wait_for_picture 20 || die "no picture at the title"
}

# The shell's jobs say the job is stopped for the terminal, and meanwhile
# the terminal is the shell's: the main screen, the cursor shown, its mode
# as it was.
stopped_for_terminal() {  # stopped_for_terminal WHAT
  local what=$1 f="$work/$session" i
  for ((i = 0; i < 20; i++)); do
    tm send-keys -t "$session" "clear; jobs -l" Enter
    wait_for 'Stopped \(tty output\)' 1 && break
  done
  [ "$i" -lt 20 ] || die "$what: the shell does not say the job is stopped for the terminal"
  [ "$(tm display -p -t "$session" '#{alternate_on}')" = 0 ] || fail "$what: stopped, but on the alternate screen"
  [ "$(tm display -p -t "$session" '#{cursor_flag}')" = 1 ] || fail "$what: stopped, with the cursor hidden"
  rm -f "$f.stopped"
  tm send-keys -t "$session" "stty -a >$f.stopped" Enter
  until_ok 5 test -s "$f.stopped" || die "$what: the shell does not take commands"
  cmp -s "$f.before" "$f.stopped" || fail "$what: terminal mode while stopped: $(diff "$f.before" "$f.stopped" | tr '\n' ' ')"
}

# COMMAND, typed into the shell, ends the job within a second, with STATUS.
ends_by() {  # ends_by WHAT STATUS COMMAND
  local what=$1 status=$2 f="$work/$session"
  tm send-keys -t "$session" "$3; echo sent-\$((6 * 7))" Enter
  wait_for '^sent-42$' 5 || die "$what: the shell did not take '$3'"
  gone_within_a_second || fail "$what: still there a second after '$3'"
  tm send-keys -t "$session" "wait $(job_pid); echo \$? >$f.status; stty -a >$f.after" Enter
  check_restored "$what" "$status"
}

# Started with &: the terminal front end ended by kill %1, the keys' raw
# mode (standard output a file) by kill -HUP %1, vgapoly-steps by SIGINT
# once continued.
started_in_background() {  # started_in_background terminal|log|steps
  local program=$bin arguments status command
  case $1 in
    terminal) arguments=--display=terminal status=143 command="kill %1" ;;
    log) arguments=">$work/$session.log" status=129 command="kill -HUP %1" ;;
    steps) program=$steps arguments= status=130 command="kill -INT %1; kill -CONT %1" ;;
  esac
  start_job "$program" "$arguments" "&"
  stopped_for_terminal "$1: started with &"
  ends_by "$1: started with &, then '$command'" "$status" "$command"
}

# Stopped at the title, then bg: after Ctrl+Z, kill %1 ends it; after a
# SIGSTOP, which the program cannot see coming, kill -HUP %1.
sent_to_background() {  # sent_to_background Ctrl+Z|SIGSTOP
  local status=143 command="kill %1"
  [ "$1" = SIGSTOP ] && status=129 command="kill -HUP %1"
  start_job "$bin" "--display=terminal"
  at_title
  if [ "$1" = Ctrl+Z ]; then
    tm send-keys -t "$session" C-z
  else
    kill -STOP "$(job_pid)"
  fi
  wait_for '^\[1\]\+ +Stopped' 5 || die "$1: the shell does not report the program stopped"
  tm send-keys -t "$session" "bg" Enter
  stopped_for_terminal "$1, bg"
  ends_by "$1, bg, then '$command'" "$status" "$command"
}

brought_to_foreground() {
  local f="$work/$session"
  start_job "$bin" "--display=terminal" "&"
  stopped_for_terminal "started with &"
  tm send-keys -t "$session" "fg; echo \$? >$f.status; stty -a >$f.after" Enter
  at_title
  tm send-keys -t "$session" C-c
  gone_within_a_second || fail "fg: Ctrl+C: still running a second later"
  check_restored "started with &, then fg and Ctrl+C" 130
}

# bash -c with job control starts the job in a group of its own and leaves
# at once: the group is orphaned. A subshell in it records the status.
orphaned() {
  local f="$work/$session"
  start_session 90 30
  tm send-keys -t "$session" "clear; stty -a >$f.before; bash -c 'set -m; (exec 2>$f.err; $bin --display=terminal; \
echo \$? >$f.status) &'; until [ -s $f.status ]; do sleep 0.1; done; stty -a >$f.after" Enter
  until_ok 10 test -s "$f.after" || die "orphaned: the run did not end"
  [ "$(cat "$f.err")" = "vgapoly: the terminal is another job's, and no shell is left to bring this one to the foreground" ] ||
    fail "orphaned: said: $(cat "$f.err")"
  check_restored "orphaned" 141
}

run_scenarios "started_in_background terminal" "started_in_background log" "started_in_background steps" \
  "sent_to_background Ctrl+Z" "sent_to_background SIGSTOP" brought_to_foreground orphaned

[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
