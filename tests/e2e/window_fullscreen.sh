#!/bin/bash
# Alt+Enter under a window manager: the window takes the whole desktop and
# the picture keeps its 4:3 shape there, centred with bars; Alt+Enter again
# gives the window back at its size. Bare X has no manager to honour the
# request, so this test runs one of its own.
set -u
bin=$(realpath "$1") pngdump=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_lib.sh"
work=$(mktemp -d)
xvfb_pid= wm_pid= program_pid=
cleanup() {
  exec 4>&-
  for pid in "$program_pid" "$wm_pid" "$xvfb_pid"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

start_xvfb "$work/display"
xvfb_pid=$!
DISPLAY=$(display_in "$work/display") || fail "Xvfb did not start"
export DISPLAY
unset WAYLAND_DISPLAY
openbox >/dev/null 2>&1 &
wm_pid=$!
wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "the window manager did not start"

# Keys from the window only: standard input stays open and silent.
mkfifo "$work/keys"
exec 4<>"$work/keys"
"$bin" --display=window <"$work/keys" >"$work/out" 2>"$work/err" 4>&- &
program_pid=$!
wid=$(window_named '^vgapoly: ')
[ -n "$wid" ] || fail "no window appeared"
# The window is there before the program runs, and a key it gets then has
# no program to go to: the program's own first words say it is waiting.
wait_for 100 grep -q 'Take a look' "$work/out" || fail "the opening text never came"
xdotool key --window "$wid" space
wait_for 50 sh -c "xdotool getwindowname $wid | grep -q 'mode 13h'" || fail "no pass title"

size() { xwininfo -id "$wid" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }
windowed=$(size)

# The title's 25 glyphs at 4 x 320 x 240 in 1280 x 1024: 800 pixels wide,
# starting at the top of a 1280 x 960 box, 32 rows down.
title_fills_the_desktop() {
  xwd -id "$wid" -silent >"$work/shot.xwd" || return 1
  read -r dims _ x y w h <<<"$("$pngdump" --xwd "$work/shot.xwd")"
  [ "$dims" = "1280x1024" ] && [ "$x" -lt 8 ] && [ "$y" -ge 32 ] && [ "$y" -lt 40 ] &&
    [ "$w" -ge 770 ] && [ "$w" -le 800 ] && [ $((y + h)) -le 72 ]
}
xdotool key --window "$wid" alt+Return
wait_for 50 title_fills_the_desktop || fail "fullscreen: window $(size), title lit at $x $y $w x $h"

xdotool key --window "$wid" alt+Return
wait_for 50 sh -c "[ \"\$(xwininfo -id $wid | awk '/Width:/ {w = \$2} /Height:/ {h = \$2} END {print w \"x\" h}')\" = $windowed ]" ||
  fail "back from fullscreen: window $(size), was $windowed"

[ -s "$work/err" ] && { cat "$work/err"; fail "stray output on standard error"; }
echo PASS
