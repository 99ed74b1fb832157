#!/bin/bash
# A display server that takes the connection and then answers nothing (an
# Xvfb stopped with SIGSTOP) holds the window's start-up for ever. The
# program must still end on SIGTERM, SIGINT and SIGHUP, within a second,
# with their statuses, and quietly; and, before any of them, still be
# waiting (it has not given up on its own). A server that stops answering
# with the window up holds the orderly restore: the program ends on its
# own within its grace of two seconds, and at once on a second signal.
# The runs go side by side.
#   window_stuck_server.sh VGAPOLY
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_lib.sh"
work=$(mktemp -d)
xvfb_pid=
late_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && { kill -CONT "$xvfb_pid"; kill "$xvfb_pid"; } 2>/dev/null
  [ -n "$late_pid" ] && { kill -CONT "$late_pid"; kill "$late_pid"; } 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

start_xvfb "$work/display"
xvfb_pid=$!
start_xvfb "$work/late_display"
late_pid=$!
DISPLAY=$(display_in "$work/display") || { echo "FAIL: Xvfb did not start"; exit 1; }
late_display=$(display_in "$work/late_display") || { echo "FAIL: Xvfb did not start"; exit 1; }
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
  # The word that the server is being waited for may have come on a slow machine; nothing else.
  grep -v '^vgapoly: still waiting for the display server ' "$work/$signal.err" | grep -q . &&
    fail "$signal: something on standard error: $(head -3 "$work/$signal.err")"
}

# stuck_mid_run SIGNALS TENTHS: the window up on the late server, the server
# stopped, then SIGTERM once, or twice 0.2 s apart; gone within TENTHS with 143.
stuck_mid_run() {
  local times=$1 tenths=$2 pid status start
  DISPLAY=$late_display "$bin" --display=window </dev/null >/dev/null 2>"$work/mid$times.err" &
  pid=$!
  DISPLAY=$late_display window_named 'vgapoly' >/dev/null || { fail "mid-run: no window"; kill -KILL "$pid"; return; }
  sleep 0.5
  kill -STOP "$late_pid"
  start=$(date +%s%N)
  kill -TERM "$pid"
  [ "$times" -eq 2 ] && { sleep 0.2; kill -TERM "$pid"; }
  wait_for "$tenths" sh -c "! kill -0 $pid 2>/dev/null" ||
    { fail "mid-run, SIGTERM x $times: still running after $tenths tenths"; kill -KILL "$pid"; }
  wait "$pid"
  status=$?
  kill -CONT "$late_pid"
  echo "mid-run, SIGTERM x $times: status $status after $((($(date +%s%N) - start) / 1000000)) ms"
  [ "$status" -eq 143 ] || fail "mid-run, SIGTERM x $times: exit status $status, expected 143"
}

pids=()
for run in "TERM 143" "INT 130" "HUP 129"; do
  (ends_by $run; exit "$failed") &
  pids+=($!)
done
(stuck_mid_run 1 35; stuck_mid_run 2 10; exit "$failed") &
pids+=($!)
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
