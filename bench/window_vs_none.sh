#!/bin/bash
# The cost of showing the machine in a window: runs vgapoly twice side by
# side, once in a window under a virtual X server (keys sent to it so that
# no pause waits) and once with --display=none, and prints each pass's count,
# the window's share of the none count, and the share of the program
# thread's time that serving the window took (compare_lib.sh), ROUNDS pairs
# (default 3), each figure's median with its range. It reports; it fails
# only when a run cannot be made. Usage:
#   [ROUNDS=N] bench/window_vs_none.sh [path/to/vgapoly]   (default: the bench build)
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/bench/app/vgapoly}")
work=$(mktemp -d)
xvfb_pid= keys_pid=
cleanup() {
  [ -n "$keys_pid" ] && kill "$keys_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
. "$here/compare_lib.sh"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")

round() {
  "$bin" --display=none </dev/null >"$work/none.out" &
  local none_pid=$!
  VGAPOLY_SERVE_COST=1 "$bin" --display=window </dev/null >"$work/window.out" 2>"$work/window.err" &
  local window_pid=$!
  local wid
  wid=$(timeout 10 xdotool search --sync --name '^vgapoly: ' | head -1)
  [ -n "$wid" ] || { echo "no window appeared"; exit 1; }
  # A key at every pause; the program reads one per wait, in order.
  (while kill -0 "$window_pid" 2>/dev/null; do xdotool key --window "$wid" space 2>/dev/null; sleep 0.25; done) &
  keys_pid=$!
  wait "$none_pid" "$window_pid"
  wait "$keys_pid" 2>/dev/null
  keys_pid=

  local none1 none2 window1 window2
  read -r none1 none2 <<<"$(counts "$work/none.out")"
  read -r window1 window2 <<<"$(counts "$work/window.out")"
  share_of_none window "$window1" "$window2" "$none1" "$none2" "$work/window.err"
}

judge_rounds "in the window"
