#!/bin/bash
# vgapoly-toolkit in a window under a virtual X server, run unattended with
# standard input at its end: the window carries the program's name, shows
# mode 13h, and the run goes through every screen to the closing text, which
# is also written to standard output, and ends with status 0.
set -u
bin=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_lib.sh"
work=$(mktemp -d)
xvfb_pid= program_pid=
cleanup() {
  for pid in $program_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- stderr:"; cat "$work/err" 2>/dev/null; exit 1; }

start_xvfb "$work/display"
xvfb_pid=$!
DISPLAY=$(display_in "$work/display") || fail "Xvfb did not start"
export DISPLAY
unset WAYLAND_DISPLAY

cd "$work" || fail "no work directory"
"$bin" --display=window </dev/null >"$work/out" 2>"$work/err" &
program_pid=$!
wid=$(window_named '^vgapoly-toolkit: ')
[ -n "$wid" ] || fail "no window named for the program appeared"
in_13h() { [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "vgapoly-toolkit: mode 13h" ]; }
wait_for 100 in_13h || fail "the window never showed mode 13h"

wait_for 400 sh -c "! kill -0 $program_pid 2>/dev/null" || fail "the run did not end"
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q '^That was the toolkit:$' "$work/out" || fail "no closing text on standard output"
grep -q '^The demo itself is vgapoly\.$' "$work/out" || fail "closing text cut short"
[ -s "$work/err" ] && fail "something on standard error"
echo PASS
