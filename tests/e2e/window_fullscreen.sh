#!/bin/bash
# Full screen, on a bare X server (no window manager: the window does it
# itself) and under a window manager (openbox: it asks the manager). Either
# way Alt+Enter makes the window cover the desktop with the picture 4:3 and
# centred in it, and Alt+Enter again gives the window back its place and
# size, with the picture laid out for that size, never cut off or
# stretched. --fullscreen starts there, and --scale N sets the size the
# window has when it is not full screen.
set -u
bin=$(realpath "$1") pngdump=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_lib.sh"
# Keys from the window only: standard input stays open and silent.
open_keys

geometry() { xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
  /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'; }

# shown W H: the window is W x H and shows pass 1's title where it belongs:
# its 25 glyphs across the top of the largest 4:3 box of whole steps that
# fits, centred; with the picture cut off or stretched they lie elsewhere.
shown() {
  local want_w=$1 want_h=$2 k bw bh bx by dims
  k=$((want_w / 320 < want_h / 240 ? want_w / 320 : want_h / 240))
  bw=$((320 * k)) bh=$((240 * k)) bx=$(((want_w - 320 * k) / 2)) by=$(((want_h - 240 * k) / 2))
  xwd -id "$wid" -silent >"$work/shot.xwd" || return 1
  read -r dims _ x y w h <<<"$("$pngdump" --xwd "$work/shot.xwd")"
  [ "$dims" = "${want_w}x${want_h}" ] && [ "$x" -ge "$bx" ] && [ "$x" -lt $((bx + 2 * k)) ] &&
    [ "$y" -ge "$by" ] && [ "$y" -lt $((by + 3 * k)) ] &&
    [ "$w" -le $((bw * 200 / 320)) ] && [ "$w" -ge $((bw * 200 / 320 - 8 * k)) ] &&
    [ $((y + h)) -le $((by + bh * 8 / 200 + 2)) ]
}
full_screen() { [ "$(geometry)" = "0 0 1280 1024" ] && shown 1280 1024; }
expect_full_screen() { wait_for 50 full_screen || die "$1: window at $(geometry), title lit at $x $y $w x $h"; }
# expect_windowed WHAT W H [X Y]: at X Y when given, else anywhere.
expect_windowed() {
  local what=$1 want_w=$2 want_h=$3 at=${4:+$4 $5}
  wait_for 50 eval 'read -r wx wy ww wh <<<"$(geometry)"; [ -z "$at" ] || [ "$wx $wy" = "$at" ]' ||
    die "$what: window at $(geometry), expected it at $at"
  wait_for 50 shown "$want_w" "$want_h" || die "$what: window at $(geometry), title lit at $x $y $w x $h"
}

# run_case WINDOWED_WIDTH WINDOWED_HEIGHT ARGUMENTS...: pass 1's title, then
# Alt+Enter twice.
run_case() {
  local ww=$1 wh=$2
  shift 2
  local what="${*:-no options}"
  : >"$work/err"
  "$bin" --display=window "$@" <"$work/keys" >"$work/out" 2>"$work/err" 4>&- &
  program_pid=$!
  wid=$(window_named '^vgapoly: ')
  [ -n "$wid" ] || die "$what: no window appeared"
  # The window is there before the program runs, and a key it gets then has
  # no program to go to: the program's own first words say it is waiting.
  wait_for 100 grep -q 'Take a look' "$work/out" || die "$what: the opening text never came"
  xdotool key --window "$wid" space
  wait_for 50 sh -c "xdotool getwindowname $wid | grep -q 'mode 13h'" || die "$what: no pass title"
  if [[ " $* " == *" --fullscreen "* ]]; then
    expect_full_screen "$what"
    xdotool key --window "$wid" alt+Return
    expect_windowed "$what, then Alt+Enter" "$ww" "$wh"
    xdotool key --window "$wid" alt+Return
    expect_full_screen "$what, then Alt+Enter twice"
  else
    expect_windowed "$what" "$ww" "$wh"
    read -r x0 y0 _ <<<"$(geometry)"
    xdotool key --window "$wid" alt+Return
    expect_full_screen "$what, then Alt+Enter"
    xdotool key --window "$wid" alt+Return
    expect_windowed "$what, then Alt+Enter twice" "$ww" "$wh" "$x0" "$y0"
  fi
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null
  program_pid=
  said "$work/err" | grep -q . && { cat "$work/err"; die "$what: stray output on standard error"; }
}

for where in "bare X" "openbox"; do
  start_xvfb DISPLAY || die "Xvfb did not start"
  export DISPLAY
  wm_pid=
  if [ "$where" = openbox ]; then
    start_window_manager || die "the window manager did not start"
  fi
  run_case 960 720
  run_case 640 480 --scale=2
  run_case 320 240 --scale 1 --fullscreen
  stop $wm_pid "${xvfb_pid[DISPLAY]}"
done
echo PASS
