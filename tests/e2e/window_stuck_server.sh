#!/bin/bash
# A display server that takes the connection and then answers nothing (an
# Xvfb stopped with SIGSTOP) holds the window's start-up for ever. The
# program must still end on SIGTERM, SIGINT and SIGHUP, within a second,
# with their statuses, and quietly; and, before any of them, still be
# waiting (it has not given up on its own). The runs go side by side.
#   window_stuck_server.sh VGAPOLY
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_lib.sh"
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && { kill -CONT "$xvfb_pid"; kill "$xvfb_pid"; } 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

start_xvfb "$work/display"
xvfb_pid=$!
DISPLAY=$(display_in "$work/display") || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY
unset WAYLAND_DISPLAY
kill -STOP "$xvfb_pid"

ends_by() {  # ends_by SIGNAL STATUS
  local signal=$1 want=$2 pid status start
  "$bin" --display=auto </dev/null >"$work/$signal.out" 2>"$work/$signal.err" &
  pid=$!
  sleep 1
  kill -0 "$pid" 2>/dev/null || { fail "$signal: the program did not wait for the server"; return; }
  start=$(date +%s%N)
  kill -"$signal" "$pid"
  wait_for 10 sh -c "! kill -0 $pid 2>/dev/null" || { fail "$signal: still running a second later"; kill -KILL "$pid"; }
  wait "$pid"
  status=$?
  echo "$signal: status $status after $((($(date +%s%N) - start) / 1000000)) ms"
  [ "$status" -eq "$want" ] || fail "$signal: exit status $status, expected $want"
  [ -s "$work/$signal.err" ] && fail "$signal: something on standard error: $(head -3 "$work/$signal.err")"
}

pids=()
for run in "TERM 143" "INT 130" "HUP 129"; do
  (ends_by $run; exit "$failed") &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
