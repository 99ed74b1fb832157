#!/bin/bash
# A display server that takes the connection and then answers nothing (an
# Xvfb stopped with SIGSTOP) holds the window's start-up for ever. The
# program must still end on SIGTERM, SIGINT and SIGHUP, within a second,
# with their statuses, and quietly; and, before any of them, still be
# waiting (it has not given up on its own). A server that stops answering
# with the window up holds the orderly restore: the program ends on its
# own within its grace of two seconds, and at once on a second signal. A
# server killed with the window up ends the run with 141 and one line.
# The runs go side by side.
#   window_stuck_server.sh VGAPOLY
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_lib.sh"

# The third server is the one gone_server kills, in a subshell, which cannot
# wait for it: this shell is not to report its end.
start_xvfb DISPLAY late_display gone_display || die "an Xvfb did not start"
disown "${xvfb_pid[gone_display]}"
export DISPLAY
# Mesa's shader cache writes on a thread of its own. The process's end
# waits for every thread, and on a machine busy with disk work that write
# held it for over a second after the program had called _exit (seen 0.7 s
# on: every thread gone but that one and the leader), which blurs "at once"
# with "at the grace's end". What is timed here is the program's part.
export MESA_SHADER_CACHE_DISABLE=true
kill -STOP "${xvfb_pid[DISPLAY]}"

# blocking PID SIGNAL: the program has taken SIGNAL into its own hands (it
# blocks it for its signal thread, first thing in main). A background job of
# a script starts with SIGINT ignored, so one sent before then is lost, and
# a sanitized start beside a busy machine has taken over a second to get there.
blocking() { local mask; mask=$(awk '/^SigBlk:/ {print $2}' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && [ $((0x$mask >> ($2 - 1) & 1)) -eq 1 ]; }

ends_by() {  # ends_by SIGNAL STATUS
  local signal=$1 want=$2 pid status start
  "$bin" --display=auto </dev/null >"$work/$signal.out" 2>"$work/$signal.err" &
  pid=$!
  sleep 1
  kill -0 "$pid" 2>/dev/null || { fail "$signal: the program did not wait for the server"; return; }
  wait_for 100 blocking "$pid" "$(kill -l "$signal")" ||
    { fail "$signal: the program never took the signal"; kill -KILL "$pid"; return; }
  start=$(date +%s%N)
  kill -"$signal" "$pid"
  wait_for 10 sh -c "! kill -0 $pid 2>/dev/null" || { fail "$signal: still running a second later"; kill -KILL "$pid"; }
  wait "$pid"
  status=$?
  echo "$signal: status $status after $((($(date +%s%N) - start) / 1000000)) ms"
  [ "$status" -eq "$want" ] || fail "$signal: exit status $status, expected $want"
  # The word that the server is being waited for may have come (said); nothing else.
  said "$work/$signal.err" | grep -q . &&
    fail "$signal: something on standard error: $(head -3 "$work/$signal.err")"
}

# taken PID SIGNAL: the process has taken the signal, which is no longer
# pending for it (/proc's shared pending set). Two of the same signal sent
# before the first is taken are one signal.
taken() { local mask; mask=$(awk '/^ShdPnd:/ {print $2}' "/proc/$1/status" 2>/dev/null) || return 0
  [ -z "$mask" ] || [ $((0x$mask >> ($2 - 1) & 1)) -eq 0 ]; }

# stuck_mid_run TIMES MS: the window up on the late server, the server
# stopped, then SIGTERM once, or again once the first has been taken; gone
# with 143 within MS milliseconds of the last signal, as the wall clock has
# it (the tenths of wait_for stretch on a loaded machine).
stuck_mid_run() {
  local times=$1 ms=$2 pid status start elapsed
  DISPLAY=$late_display "$bin" --display=window </dev/null >/dev/null 2>"$work/mid$times.err" &
  pid=$!
  DISPLAY=$late_display window_named 'vgapoly' >/dev/null || { fail "mid-run: no window"; kill -KILL "$pid"; return; }
  sleep 0.5
  kill -STOP "${xvfb_pid[late_display]}"
  kill -TERM "$pid"
  if [ "$times" -eq 2 ]; then
    wait_for 100 taken "$pid" 15 || fail "mid-run: the first SIGTERM was never taken"
    kill -TERM "$pid"
  fi
  start=$(date +%s%N)
  for ((i = 0; i < 600; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    [ $((($(date +%s%N) - start) / 1000000)) -gt "$ms" ] && break
    sleep 0.05
  done
  elapsed=$((($(date +%s%N) - start) / 1000000))
  kill -0 "$pid" 2>/dev/null && { fail "mid-run, SIGTERM x $times: still running after $ms ms"; kill -KILL "$pid"; }
  wait "$pid"
  status=$?
  kill -CONT "${xvfb_pid[late_display]}"
  echo "mid-run, SIGTERM x $times: status $status after $elapsed ms"
  [ "$status" -eq 143 ] || fail "mid-run, SIGTERM x $times: exit status $status, expected 143"
}

# gone_server: the window up on a server of its own, which is then killed:
# the run ends through the restore, as a lost console does (141), with one
# line that says why. Within 10 s: the program notices at its window's next
# frame, a loaded, sanitized build included.
gone_server() {
  local pid status
  DISPLAY=$gone_display "$bin" --display=window </dev/null >"$work/gone.out" 2>"$work/gone.err" &
  pid=$!
  # The opening text comes once the window is up and the program runs.
  wait_for 100 grep -q 'Take a look' "$work/gone.out" || { fail "server gone: no opening text"; kill -KILL "$pid"; return; }
  kill -KILL "${xvfb_pid[gone_display]}"
  wait_for 100 sh -c "! kill -0 $pid 2>/dev/null" || { fail "server gone: still running"; kill -KILL "$pid"; return; }
  wait "$pid"
  status=$?
  echo "server gone: status $status"
  [ "$status" -eq 141 ] || fail "server gone: exit status $status, expected 141"
  [ "$(cat "$work/gone.err")" = "vgapoly: the display server has gone away" ] ||
    fail "server gone: standard error says: $(head -3 "$work/gone.err")"
}

pids=()
(gone_server; exit "$failed") &
pids+=($!)
for run in "TERM 143" "INT 130" "HUP 129"; do
  (ends_by $run; exit "$failed") &
  pids+=($!)
done
# One SIGTERM: the grace is 2 s, and the bound 6 s leaves a loaded,
# sanitized build room to get there. Two: the second ends it at once, so
# well before the first's grace is over, with room for a loaded machine.
(stuck_mid_run 1 6000; stuck_mid_run 2 1500; exit "$failed") &
pids+=($!)
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
