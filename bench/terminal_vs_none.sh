#!/bin/bash
# The cost of showing the machine in a terminal: runs vgapoly twice side by
# side, once with --display=terminal in a tmux pane of its own (a key sent at
# each pause as soon as the pane shows it, and one during each pass, so the
# held picture does not wait) and once with --display=none, and prints each
# pass's count, the terminal's share of the none count, and the share of
# the program thread's time that serving the terminal took (compare_lib.sh),
# ROUNDS pairs (default 3), each figure's median with its range. It reports;
# it fails only when a run cannot be made. Usage:
#   [ROUNDS=N] [SIZE=COLSxROWS] bench/terminal_vs_none.sh [path/to/vgapoly]
#   (default: the bench build; the pane is 160x50 unless SIZE says otherwise)
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/bench/app/vgapoly}")
size=${SIZE:-160x50}
# The terminal tests' tmux server of our own, its pane and the waits on
# what the pane shows, here on a server and session named for the bench.
. "$here/../tests/e2e/tmux_lib.sh"
socket="vgapoly-bench-$$"
session=bench
. "$here/compare_lib.sh"
none_pid=
# Every failure ends the run. It says why on stderr, since a round's output
# is its share, and stops the none run the round started.
die() {
  echo "terminal_vs_none: $*" >&2
  echo "--- pane:" >&2
  pane >&2
  [ -n "$none_pid" ] && kill "$none_pid" 2>/dev/null
  exit 1
}

round() {
  start_session "${size%x*}" "${size#*x}" COLORTERM=truecolor
  tm send-keys -t "$session" "VGAPOLY_SERVE_COST=1 $bin --display=terminal 2>$work/terminal.err; echo \"exit=\$?\"" Enter
  "$bin" --display=none </dev/null >"$work/none.out" &
  none_pid=$!

  local terminal=() pass
  wait_for '^Take a look\.\.\.\.\.$' 10 || die "no opening text"
  for pass in 1 2; do
    tm send-keys -t "$session" x
    wait_for_picture 10 || die "pass $pass: no title picture"
    tm send-keys -t "$session" x
    sleep 5
    tm send-keys -t "$session" x  # waits in the type-ahead for the held picture
    wait_for "^That's [0-9]+ polygons in 10 seconds" 20 || die "pass $pass: no report"
    terminal+=("$(pane | sed -n "s/^That's \([0-9][0-9]*\) polygons in 10 seconds.*/\1/p" | head -1)")
  done
  tm send-keys -t "$session" x
  wait_for '^exit=' 10 || die "the program did not end"
  wait "$none_pid"
  none_pid=
  tm kill-server

  local none1 none2
  read -r none1 none2 <<<"$(counts "$work/none.out")"
  share_of_none terminal "${terminal[0]}" "${terminal[1]}" "$none1" "$none2" "$work/terminal.err"
}

judge_rounds "in the terminal"
