#!/bin/bash
# vgapoly-steps in a window under virtual X servers, two runs side by side.
# Unattended, standard input at its end: the window shows mode 13h, the walk
# of the first triangle goes to its end by itself and the run ends with
# status 0, the closing text on standard output. Attended, standard input a
# terminal (a tmux pane), driven by keys typed into the window: Space to
# begin and to step, F for both fills, another key back, Enter to the end,
# N for a new triangle, Escape to the closing text; --capture has saved a
# picture at each of those waits in order, the window keeps the final
# screen, and a key closes it.
#   steps_window.sh VGAPOLY_STEPS PNGDUMP
set -u
bin=$(realpath "$1") pngdump=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_lib.sh"
show_on_failure err attended/err

# The attended window has a display of its own, where nothing else can take
# the focus its keys go to.
start_xvfb display attended_display || die "an Xvfb did not start"
export DISPLAY=$attended_display

start_attended "$attended_display" --display=window --capture cap
attended=$(window_named '^vgapoly-steps: ')
[ -n "$attended" ] || die "attended: no window named for the program appeared"

cd "$work" || die "no work directory"
DISPLAY=$display "$bin" --display=window </dev/null >"$work/out" 2>"$work/err" &
program_pid=$!

# Typed ahead, all at once, once the window shows the opening text (keys
# sent to a window that is not yet taking them would be lost): each key is
# taken at a wait of its own, in order. They go through the server's own
# input (XTEST) to the focused window, as a keyboard's do: sent straight to
# the window (XSendEvent), one now and then went missing on a loaded
# machine (2 runs in 150, beside the whole suite of another build), and
# fewer waits were captured. SDL may make the window afresh before it shows
# it: the one to focus is the one shown.
title_is() { [ "$(xdotool getwindowname "$attended" 2>/dev/null)" = "$1" ]; }
wait_for 100 title_is "vgapoly-steps: text mode" ||
  die "attended: the window never showed the opening text: '$(xdotool getwindowname "$attended")'"
shown() { attended=$(xdotool search --onlyvisible --name '^vgapoly-steps: ' 2>/dev/null | head -1); [ -n "$attended" ]; }
wait_for 100 shown || die "attended: the window is not shown"
xdotool windowfocus --sync "$attended" 2>/dev/null || die "attended: the window could not take the focus"
xdotool key space space f x Return n Escape
# 40 s: the window test's loosest bound, for a machine busy on every core.
wait_for 400 title_is "vgapoly-steps: finished, press a key to close" ||
  die "attended: the window does not keep the final screen: '$(xdotool getwindowname "$attended")'"
files=$(cd "$work/attended/cap" && echo *)
[ "$files" = "01.png 02.png 03.png 04.png 05.png 06.png 07.png 08.png" ] || die "attended: captures $files"
size() { "$pngdump" "$work/attended/cap/$1.png" | cut -d' ' -f1; }
for n in 01 08; do [ "$(size $n)" = 640x400 ] || die "attended: $n.png is no text screen"; done
for n in 02 03 04 05 06 07; do [ "$(size $n)" = 320x200 ] || die "attended: $n.png is not mode 13h"; done
shot() { "$pngdump" "$work/attended/cap/$1.png"; }
[ "$(shot 02)" != "$(shot 03)" ] || die "attended: Space took no step"
[ "$(shot 07)" != "$(shot 02)" ] || die "attended: N gave the same triangle"
xdotool key x
wait_for 30 test -s "$work/attended/status" || die "attended: a key did not close the window"
[ "$(cat "$work/attended/status")" = 0 ] || die "attended: exit status $(cat "$work/attended/status")"
grep -q '^That was the fill, step by step, for 2 polygons:$' "$work/attended/out" ||
  die "attended: the closing text does not count two polygons"

ended_within 400 "$program_pid" || die "the unattended run did not end"
program_pid=
[ "$status" -eq 0 ] || die "exit status $status"
grep -q '^done: .* just as FillPolygonFast draws them' "$work/out" || die "the walk did not reach its end"
grep -q '^That was the fill, step by step, for 1 polygon:$' "$work/out" || die "no closing text on standard output"
said "$work/err" | grep -q . && die "something on standard error"
echo PASS
