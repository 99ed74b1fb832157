#!/bin/bash
# vgapoly-steps in a window under a virtual X server, two runs side by side.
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
work=$(mktemp -d)
socket="vgapoly-e2e-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
xvfb_pid= program_pid=
cleanup() {
  tm kill-server 2>/dev/null
  for pid in $program_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; for f in err attended/err; do echo "--- $f:"; cat "$work/$f" 2>/dev/null; done; exit 1; }

start_xvfb "$work/display"
xvfb_pid=$!
display=$(display_in "$work/display") || fail "Xvfb did not start"
export DISPLAY=$display
unset WAYLAND_DISPLAY

mkdir "$work/attended"
tm new-session -d -s e2e -x 80 -y 24 "cd $work/attended && DISPLAY=$display $bin --display=window \
--capture cap >out 2>err; echo \$? >status; sleep 60"
attended=$(window_named '^vgapoly-steps: ')
[ -n "$attended" ] || fail "attended: no window named for the program appeared"

cd "$work" || fail "no work directory"
"$bin" --display=window </dev/null >"$work/out" 2>"$work/err" &
program_pid=$!

# Typed ahead, all at once, once the window shows the opening text (keys
# sent to a window that is not yet taking them would be lost): each key is
# taken at a wait of its own, in order.
title_is() { [ "$(xdotool getwindowname "$attended" 2>/dev/null)" = "$1" ]; }
wait_for 100 title_is "vgapoly-steps: text mode" ||
  fail "attended: the window never showed the opening text: '$(xdotool getwindowname "$attended")'"
for key in space space f x Return n Escape; do xdotool key --window "$attended" "$key"; done
# 40 s: the window test's loosest bound, for a machine busy on every core.
wait_for 400 title_is "vgapoly-steps: finished, press a key to close" ||
  fail "attended: the window does not keep the final screen: '$(xdotool getwindowname "$attended")'"
files=$(cd "$work/attended/cap" && echo *)
[ "$files" = "01.png 02.png 03.png 04.png 05.png 06.png 07.png 08.png" ] || fail "attended: captures $files"
size() { "$pngdump" "$work/attended/cap/$1.png" | cut -d' ' -f1; }
for n in 01 08; do [ "$(size $n)" = 640x400 ] || fail "attended: $n.png is no text screen"; done
for n in 02 03 04 05 06 07; do [ "$(size $n)" = 320x200 ] || fail "attended: $n.png is not mode 13h"; done
shot() { "$pngdump" "$work/attended/cap/$1.png"; }
[ "$(shot 02)" != "$(shot 03)" ] || fail "attended: Space took no step"
[ "$(shot 07)" != "$(shot 02)" ] || fail "attended: N gave the same triangle"
xdotool key --window "$attended" x
wait_for 30 test -s "$work/attended/status" || fail "attended: a key did not close the window"
[ "$(cat "$work/attended/status")" = 0 ] || fail "attended: exit status $(cat "$work/attended/status")"
grep -q '^That was the fill, step by step, for 2 polygons:$' "$work/attended/out" ||
  fail "attended: the closing text does not count two polygons"

wait_for 400 sh -c "! kill -0 $program_pid 2>/dev/null" || fail "the unattended run did not end"
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q '^done: .* just as FillPolygonFast draws them' "$work/out" || fail "the walk did not reach its end"
grep -q '^That was the fill, step by step, for 1 polygon:$' "$work/out" || fail "no closing text on standard output"
[ -s "$work/err" ] && fail "something on standard error"
echo PASS
