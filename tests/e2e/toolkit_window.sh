#!/bin/bash
# vgapoly-toolkit in a window under virtual X servers, two runs side by side.
# Unattended, standard input at its end: the window carries the program's
# name, shows mode 13h, and the run goes through every screen to the closing
# text, which is also written to standard output, and ends by itself with
# status 0. Attended, standard input a terminal (a tmux pane), with every
# key typed ahead: once the program has ended the window keeps its final
# screen and says so in its title; --capture has saved that screen last;
# F12 there saves the same screen as vgapoly-toolkit-0001.png and shows so
# in the title bar as well as on standard error; a key then closes it.
#   toolkit_window.sh VGAPOLY_TOOLKIT PNGDUMP
set -u
bin=$(realpath "$1") pngdump=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_lib.sh"
work=$(mktemp -d)
socket="vgapoly-e2e-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
xvfb_pid= attended_xvfb_pid= program_pid=
cleanup() {
  tm kill-server 2>/dev/null
  for pid in $program_pid $xvfb_pid $attended_xvfb_pid; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; for f in err attended/err; do echo "--- $f:"; cat "$work/$f" 2>/dev/null; done; exit 1; }

start_xvfb "$work/display"
xvfb_pid=$!
start_xvfb "$work/attended_display"
attended_xvfb_pid=$!
display=$(display_in "$work/display") || fail "Xvfb did not start"
attended_display=$(display_in "$work/attended_display") || fail "the second Xvfb did not start"
unset WAYLAND_DISPLAY

mkdir "$work/attended"
tm new-session -d -s e2e -x 80 -y 24 "cd $work/attended && DISPLAY=$attended_display $bin --display=window \
--capture cap >out 2>err; echo \$? >status; sleep 60"

cd "$work" || fail "no work directory"
DISPLAY=$display "$bin" --display=window </dev/null >"$work/out" 2>"$work/err" &
program_pid=$!
wid=$(DISPLAY=$display window_named '^vgapoly-toolkit: ')
[ -n "$wid" ] || fail "no window named for the program appeared"
in_13h() { [ "$(DISPLAY=$display xdotool getwindowname "$wid" 2>/dev/null)" = "vgapoly-toolkit: mode 13h" ]; }
wait_for 100 in_13h || fail "the window never showed mode 13h"

export DISPLAY=$attended_display
attended=$(window_named '^vgapoly-toolkit: ')
[ -n "$attended" ] || fail "attended: no window appeared"
for ((i = 0; i < 7; i++)); do xdotool key --window "$attended" space; done
title_is() { [ "$(xdotool getwindowname "$attended" 2>/dev/null)" = "$1" ]; }
wait_for 400 title_is "vgapoly-toolkit: finished, press a key to close" ||
  fail "attended: the window does not keep the final screen: '$(xdotool getwindowname "$attended")'"
sleep 1
[ -e "$work/attended/status" ] && fail "attended: the program ended without a key, status $(cat "$work/attended/status")"
files=$(cd "$work/attended/cap" && echo *)
[ "$files" = "01.png 02.png 03.png 04.png 05.png 06.png 07.png 08.png" ] || fail "attended: captures $files"
"$pngdump" "$work/attended/cap/08.png" | grep -q '^640x400 ' || fail "attended: the final capture is no text screen"
xdotool key --window "$attended" F12
shot=$work/attended/vgapoly-toolkit-0001.png
wait_for 50 test -s "$shot" || fail "attended: F12 at the final screen saved no vgapoly-toolkit-0001.png"
[ "$("$pngdump" "$shot")" = "$("$pngdump" "$work/attended/cap/08.png")" ] ||
  fail "attended: the window's final screen is not the one captured last"
wait_for 20 title_is "vgapoly-toolkit: screenshot saved to vgapoly-toolkit-0001.png" ||
  fail "attended: no word of the screenshot in the title bar: '$(xdotool getwindowname "$attended")'"
[ "$(cat "$work/attended/err")" = "vgapoly-toolkit: screenshot saved to vgapoly-toolkit-0001.png" ] ||
  fail "attended: standard error does not say it on a line of its own"
xdotool key --window "$attended" x
wait_for 30 test -s "$work/attended/status" || fail "attended: a key did not close the window"
[ "$(cat "$work/attended/status")" = 0 ] || fail "attended: exit status $(cat "$work/attended/status")"
grep -q '^The demo itself is vgapoly\.$' "$work/attended/out" || fail "attended: no closing text on standard output"

wait_for 400 sh -c "! kill -0 $program_pid 2>/dev/null" || fail "the run did not end"
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q '^That was the toolkit:$' "$work/out" || fail "no closing text on standard output"
grep -q '^The demo itself is vgapoly\.$' "$work/out" || fail "closing text cut short"
[ -s "$work/err" ] && fail "something on standard error"
echo PASS
