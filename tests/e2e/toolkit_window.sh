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
show_on_failure err attended/err

start_xvfb display attended_display || die "an Xvfb did not start"
start_attended "$attended_display" --display=window --capture cap

cd "$work" || die "no work directory"
DISPLAY=$display "$bin" --display=window </dev/null >"$work/out" 2>"$work/err" &
program_pid=$!
wid=$(DISPLAY=$display window_named '^vgapoly-toolkit: ')
[ -n "$wid" ] || die "no window named for the program appeared"
in_13h() { [ "$(DISPLAY=$display xdotool getwindowname "$wid" 2>/dev/null)" = "vgapoly-toolkit: mode 13h" ]; }
wait_for 100 in_13h || die "the window never showed mode 13h"

# The keys go through the server's own input (XTEST) to the focused window,
# as a keyboard's do: sent straight to the window (XSendEvent), one now and
# then goes missing on a loaded machine. SDL may make the window afresh
# before it shows it: the one to focus is the one shown.
export DISPLAY=$attended_display
shown() { attended=$(xdotool search --onlyvisible --name '^vgapoly-toolkit: ' 2>/dev/null | head -1); [ -n "$attended" ]; }
wait_for 100 shown || die "attended: no window appeared"
xdotool windowfocus --sync "$attended" 2>/dev/null || die "attended: the window could not take the focus"
for ((i = 0; i < 7; i++)); do xdotool key space; done
title_is() { [ "$(xdotool getwindowname "$attended" 2>/dev/null)" = "$1" ]; }
wait_for 400 title_is "vgapoly-toolkit: finished, press a key to close" ||
  die "attended: the window does not keep the final screen: '$(xdotool getwindowname "$attended")'"
sleep 1
[ -e "$work/attended/status" ] && die "attended: the program ended without a key, status $(cat "$work/attended/status")"
files=$(cd "$work/attended/cap" && echo *)
[ "$files" = "01.png 02.png 03.png 04.png 05.png 06.png 07.png 08.png" ] || die "attended: captures $files"
"$pngdump" "$work/attended/cap/08.png" | grep -q '^640x400 ' || die "attended: the final capture is no text screen"
xdotool key F12
shot=$work/attended/vgapoly-toolkit-0001.png
wait_for 50 test -s "$shot" || die "attended: F12 at the final screen saved no vgapoly-toolkit-0001.png"
[ "$("$pngdump" "$shot")" = "$("$pngdump" "$work/attended/cap/08.png")" ] ||
  die "attended: the window's final screen is not the one captured last"
wait_for 20 title_is "vgapoly-toolkit: screenshot saved to vgapoly-toolkit-0001.png" ||
  die "attended: no word of the screenshot in the title bar: '$(xdotool getwindowname "$attended")'"
[ "$(cat "$work/attended/err")" = "vgapoly-toolkit: screenshot saved to vgapoly-toolkit-0001.png" ] ||
  die "attended: standard error does not say it on a line of its own"
xdotool key x
wait_for 30 test -s "$work/attended/status" || die "attended: a key did not close the window"
[ "$(cat "$work/attended/status")" = 0 ] || die "attended: exit status $(cat "$work/attended/status")"
grep -q '^The demo itself is vgapoly\.$' "$work/attended/out" || die "attended: no closing text on standard output"

ended_within 400 "$program_pid" || die "the run did not end"
program_pid=
[ "$status" -eq 0 ] || die "exit status $status"
grep -q '^That was the toolkit:$' "$work/out" || die "no closing text on standard output"
grep -q '^The demo itself is vgapoly\.$' "$work/out" || die "closing text cut short"
said "$work/err" | grep -q . && die "something on standard error"
echo PASS
