#!/bin/bash
# The memory the terminal front end holds does not grow with the terminal:
# the picture is drawn on a canvas bounded by what a 320 x 200 frame can
# show, whatever the terminal's size. Under tmux, a pane's terminal is told
# it is 100 x 30, 4000 x 1200 and 10000 x 3000 (stty, runs side by side);
# each run draws pass 1 for two seconds, and its peak resident memory then
# is read. The large ones must peak near the small one (within half as much
# again), each must still be running, and Ctrl+C must end it and restore
# the terminal.
#   terminal_sizes.sh VGAPOLY
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_lib.sh"

SIZES=("100 30" "4000 1200" "10000 3000")

peak_at() {  # peak_at COLUMNS ROWS: writes the peak in kB to $work/$session.peak
  local columns=$1 rows=$2 pid
  start_session 100 30
  tm send-keys -t "$session" "stty cols $columns rows $rows" Enter
  run_program "--display=terminal"
  pid=$(cat "$work/$session.pid")
  wait_for '^Take a look\.\.\.\.\.$' 20 || die "$columns x $rows: no opening text"
  # The title, then the pass: the pane (only 100 x 30 of what the program
  # thinks it has) changes while the triangles are drawn.
  tm send-keys -t "$session" x
  sleep 1
  tm send-keys -t "$session" x
  sleep 1
  local drawing
  drawing=$(pane -e)
  sleep 1
  [ "$(pane -e)" != "$drawing" ] || fail "$columns x $rows: no triangles drawn"
  kill -0 "$pid" 2>/dev/null || die "$columns x $rows: the program died while drawing"
  sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status" >"$work/$session.peak"
  tm send-keys -t "$session" C-c
  gone_within_a_second || fail "$columns x $rows: Ctrl+C: still running a second later"
  check_restored "$columns x $rows" 130
}

scenarios=()
for size in "${SIZES[@]}"; do scenarios+=("peak_at $size"); done
run_scenarios "${scenarios[@]}"
[ "$failed" -eq 0 ] || exit 1

small=$(cat "$work/s0.peak")
report="peak resident memory:"
for i in "${!SIZES[@]}"; do
  peak=$(cat "$work/s$i.peak")
  report+=" ${SIZES[$i]/ / x } ${peak} kB;"
  [ "$peak" -le $((small * 3 / 2)) ] || fail "${SIZES[$i]/ / x }: peak ${peak} kB, against ${small} kB at 100 x 30"
done
[ "$failed" -eq 0 ] && echo "PASS: $report" || echo "$report"
exit "$failed"
