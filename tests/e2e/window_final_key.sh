#!/bin/bash
# The window's end under load: vgapoly-toolkit in a window on a bare Xvfb,
# standard input a terminal (a tmux pane), run to its final screen, then one
# key, RUNS times (30), beside a busy loop per core. That one key must end
# the run, with status 0 and nothing on standard error: the window goes with
# no request to the server left in flight for it.
# The keys go through the server's own input (XTEST) to the focused window,
# as a keyboard's do; events sent straight to the window (XSendEvent, time
# 0) are now and then dropped by SDL on a loaded machine.
#   window_final_key.sh VGAPOLY_TOOLKIT
set -u
bin=$(realpath "$1")
runs=${RUNS:-30}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_lib.sh"
busy=
at_exit 'kill $busy'
show_on_failure err

start_xvfb DISPLAY || die "Xvfb did not start"
export DISPLAY

for ((i = 0; i < $(nproc); i++)); do
  (while :; do :; done) &
  busy="$busy $!"
done

start_pane
# SDL may make the window afresh for its renderer before showing it: the
# one to send keys to is the one shown.
shown_window() { wid=$(xdotool search --onlyvisible --name '^vgapoly-toolkit: ' 2>/dev/null | head -1); [ -n "$wid" ]; }
title_is() { [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "$1" ]; }
no_window() { ! xdotool search --name '^vgapoly-toolkit: ' >/dev/null 2>&1; }
for ((run = 1; run <= runs; run++)); do
  where="run $run"
  rm -f "$work/status" "$work/err"
  tm send-keys -t e2e "cd $work && $bin --display=window >out 2>err; echo \$? >status" Enter
  # The bounds below are loose for a loaded, sanitized build: a run takes
  # under a second on an idle machine.
  wid=
  wait_for 300 shown_window || die "no window appeared"
  xdotool windowfocus --sync "$wid" 2>/dev/null || die "the window could not take the focus"
  for ((i = 0; i < 7; i++)); do xdotool key space; done
  wait_for 300 title_is "vgapoly-toolkit: finished, press a key to close" ||
    die "the window never came to its final screen: '$(xdotool getwindowname "$wid" 2>/dev/null)'"
  xdotool key x
  wait_for 300 test -s "$work/status" || die "the key at the final screen did not end the run"
  [ "$(cat "$work/status")" = 0 ] || die "exit status $(cat "$work/status")"
  said "$work/err" | grep -q . && die "something on standard error"
  # The next run's window must not be taken for this one's.
  wait_for 100 no_window || die "the window stayed"
done
echo "PASS: $runs runs"
