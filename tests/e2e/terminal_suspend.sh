#!/bin/bash
# Job control in the terminal front end, under tmux with an interactive
# shell. Ctrl+Z at the first pass's title stops the program as full-screen
# programs stop: the shell reports it stopped, and meanwhile the terminal is
# the shell's (the main screen, the cursor shown, the mode as it was); fg
# takes it back: the picture again, on the alternate screen, and keys read
# one by one (a single x starts the pass). A SIGSTOP from outside, which the
# program cannot see coming, leaves it to fg alone: the same must hold after
# it, the shell's lines drawn over the picture gone. Each run then ends with
# Ctrl+C and leaves the terminal restored. The two go side by side.
#   terminal_suspend.sh VGAPOLY
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_lib.sh"

# The program as a job of the pane's shell: its pid recorded as run_program
# does, and its status and the mode after it once fg has brought it back.
start_job() {
  local f="$work/$session"
  start_session 90 30
  tm send-keys -t "$session" "clear; stty -a >$f.before; sh -c 'echo \$\$ >$f.pid; exec $bin --display=terminal'" Enter
  until_ok 10 test -s "$f.pid" || die "the program did not start"
  wait_for '^Take a look\.\.\.\.\.$' 20 || die "no opening text"
  tm send-keys -t "$session" x
  wait_for_picture 20 || die "no picture at the title"
}

stopped() { wait_for '^\[1\]\+ +Stopped' 5; }

back_with_fg() {  # back_with_fg WHAT
  local what=$1 f="$work/$session"
  tm send-keys -t "$session" "fg; echo \$? >$f.status; stty -a >$f.after" Enter
  until_ok 5 eval "[ \"\$(tm display -p -t $session '#{alternate_on}')\" = 1 ]" || fail "$what: fg: not on the alternate screen"
  wait_for_picture 5 || fail "$what: fg: the picture is not drawn again"
  pane | grep -q 'Stopped\|fg;' && fail "$what: fg: the shell's lines are left on the picture"
  # One key, with no Enter: the terminal is raw again, and the pass starts.
  local title
  title=$(pane -e)
  tm send-keys -t "$session" x
  until_ok 5 eval '[ "$(pane -e)" != "$title" ]' || fail "$what: fg: a key does not reach the program"
  tm send-keys -t "$session" C-c
  gone_within_a_second || fail "$what: Ctrl+C after fg: still running a second later"
  check_restored "$what, then fg and Ctrl+C" 130
}

ctrl_z() {
  start_job
  tm send-keys -t "$session" C-z
  stopped || die "Ctrl+Z: the shell does not report the program stopped"
  [ "$(tm display -p -t "$session" '#{alternate_on}')" = 0 ] || fail "Ctrl+Z: still on the alternate screen"
  [ "$(tm display -p -t "$session" '#{cursor_flag}')" = 1 ] || fail "Ctrl+Z: cursor left hidden"
  [ "$(block_cells)" -eq 0 ] || fail "Ctrl+Z: picture cells left on the terminal"
  local f="$work/$session"
  tm send-keys -t "$session" "stty -a >$f.stopped" Enter
  until_ok 5 test -s "$f.stopped" || die "Ctrl+Z: the shell does not take commands"
  cmp -s "$f.before" "$f.stopped" || fail "Ctrl+Z: terminal mode while stopped: $(diff "$f.before" "$f.stopped" | tr '\n' ' ')"
  back_with_fg "Ctrl+Z"
}

sigstop() {
  start_job
  kill -STOP "$(cat "$work/$session.pid")"
  stopped || die "SIGSTOP: the shell does not report the program stopped"
  back_with_fg "SIGSTOP"
}

run_scenarios ctrl_z sigstop
[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
