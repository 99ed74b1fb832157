#!/bin/bash
# The cost of showing the machine in a window: runs vgapoly twice side by
# side, once in a window under a virtual X server (keys sent to it so that
# no pause waits) and once with --display=none, and prints each pass's count
# and the window's share of the none count. A shared machine moves single
# counts by tens of per cent, so it runs ROUNDS pairs (default 3) and judges
# the median share. Usage:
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

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")

round() {
  "$bin" --display=none </dev/null >"$work/none.out" &
  local none_pid=$!
  "$bin" --display=window </dev/null >"$work/window.out" 2>"$work/window.err" &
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

  counts() { sed -n "s/^That's \([0-9][0-9]*\) polygons in 10 seconds$/\1/p" "$1" | tr '\n' ' '; }
  local none1 none2 window1 window2
  read -r none1 none2 <<<"$(counts "$work/none.out")"
  read -r window1 window2 <<<"$(counts "$work/window.out")"
  echo "pass 1: window $window1, none $none1" >&2
  echo "pass 2: window $window2, none $none2" >&2
  awk -v w="$window2" -v n="$none2" 'BEGIN { printf "%.3f\n", w / n }'
}

shares=()
for ((r = 1; r <= ${ROUNDS:-3}; r++)); do
  share=$(round) || exit 1
  echo "round $r: pass 2 with the window: $share of none"
  shares+=("$share")
done
median=$(printf '%s\n' "${shares[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "median: pass 2 with the window at $median of none"
awk -v m="$median" 'BEGIN { exit !(m >= 0.95) }'
