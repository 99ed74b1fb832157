#!/bin/bash
# The window's words to the user, on a virtual X server (1280 x 1024): a
# --scale too large for the desktop is brought down to the largest that fits
# and said so; a window closed mid-pass leaves the transcript in a file
# with its last line ended; a display server that takes the connection and
# then answers nothing is named as being waited for, and a signal still ends
# the wait. Each run is ended as soon as its check is done.
#   window_messages.sh VGAPOLY XCLOSE
set -u
bin=$(realpath "$1") xclose=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_lib.sh"
at_exit '[ -n "$program_pid" ] && kill -KILL $program_pid'
err=$work/err out=$work/out

start_xvfb DISPLAY stuck_display || die "an Xvfb did not start"
export DISPLAY

# ends PID WANT WHAT: sends SIGTERM, and holds the status to WANT.
ends() {
  kill -TERM "$1"
  wait "$1"
  local status=$?
  program_pid=
  [ "$status" -eq "$2" ] || fail "$3: exit status $status, expected $2"
}

# --scale 16 would be 5120 x 3840: the window opens at 4 x, 1280 x 960.
open_keys  # keys that never come, and never end
"$bin" --display=window --scale 16 <"$work/keys" >/dev/null 2>"$err" &
program_pid=$!
wid=$(window_named '^vgapoly: ') || fail "--scale 16: no window"
size=
sized() { size=$(xdotool getwindowgeometry "$wid" 2>/dev/null | sed -n 's/^ *Geometry: //p'); [ "$size" = 1280x960 ]; }
[ -n "$wid" ] && { wait_for 50 sized || fail "--scale 16: the window is $size, expected 1280x960"; }
grep -qx 'vgapoly: --scale 16 (5120 x 3840) is larger than the desktop (1280 x 1024): the window opens at --scale 4 (1280 x 960); --fullscreen fills the screen' "$err" ||
  fail "--scale 16: not said: $(cat "$err")"
ends "$program_pid" 143 "--scale 16"

# Closed mid-pass, with the transcript going to a file: its last line ended.
"$bin" --display=window <"$work/keys" >"$out" 2>"$err" &
program_pid=$!
wid=$(window_named '^vgapoly: ') || fail "close: no window"
printf '  ' >&4  # past the opening text and the title: pass 1 draws
for ((i = 0; i < 100; i++)); do grep -q 'Original line routine' "$out" && break; sleep 0.1; done
grep -q 'Original line routine' "$out" || fail "close: pass 1 did not begin"
"$xclose" "$wid"
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 0 ] || fail "close: exit status $status, expected 0"
[ "$(tail -c 26 "$out" | tr '\n' '|')" = "Original line routine....|" ] ||
  fail "close: the transcript does not end with the title's line ended: $(tail -c 40 "$out" | od -c | head -3)"

# A server that answers nothing: named within a few seconds (the word is due
# after 1.5 s; 10 s allows for a busy machine), then SIGTERM ends the wait.
kill -STOP "${xvfb_pid[stuck_display]}"
DISPLAY=$stuck_display "$bin" --display=auto </dev/null >/dev/null 2>"$err" &
program_pid=$!
wait_for 100 grep -q 'still waiting' "$err"
grep -qx "vgapoly: still waiting for the display server DISPLAY=$stuck_display to answer (Ctrl+C gives up)" "$err" ||
  fail "stuck server: not said: $(cat "$err")"
kill -0 "$program_pid" 2>/dev/null || fail "stuck server: the program did not wait"
ends "$program_pid" 143 "stuck server"
kill -CONT "${xvfb_pid[stuck_display]}"

[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
