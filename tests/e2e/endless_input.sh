#!/bin/bash
# More keys than the program will ever read, from a pipe and from a person.
#
# Standard input that never ends (/dev/zero: a NUL byte is a key) for each
# program, side by side: the run ends with status 0 and its whole
# transcript, its memory stays flat (the key queue holds a few keys, and the
# reader stops reading while it is full) and the thread that reads the keys
# sleeps instead of spinning. (The toolkit, finding a key at every screen,
# is through in a moment; vgapoly's passes take their twenty seconds.) Outside the sanitizer build each run has a
# ulimit -v far below the 900 MB an unbounded queue once grew to.
#
# Meanwhile, under tmux, a paste far beyond the type-ahead buffer: the
# terminal's reader goes on reading, dropping what does not fit, so the
# Ctrl+C after it ends the program at once, not after the two passes.
#
# endless_input.sh VGAPOLY VGAPOLY_TOOLKIT [sanitized]
set -u
vgapoly=$1 toolkit=$2 sanitized=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
bin=$vgapoly
. "$here/tmux_lib.sh"
. "$here/transcript_lib.sh"

VIRTUAL_KB=100000   # ulimit -v for a run
PEAK_KB=65536       # resident memory a run may reach
READER_PERCENT=5    # of a run's time, the most the key reader may spend on a core,
READER_SLACK_MS=30  # and a few clock ticks more: /proc counts CPU time in ticks, and the toolkit's
                    # run lasts a few tenths of a second, while a reader that spins takes all of it
PASTE_BYTES=1000000
TICK_MS=$((1000 / $(getconf CLK_TCK)))

# The thread named keys in process PID, its CPU time in ms; empty if there is none.
reader_ms() {
  local task
  for task in /proc/"$1"/task/*; do
    [ "$(cat "$task/comm" 2>/dev/null)" = keys ] || continue
    sed 's/.*) //' "$task/stat" 2>/dev/null | awk -v tick="$TICK_MS" '{ print ($12 + $13) * tick }'
    return
  done
}
peak_kb() { sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$1/status" 2>/dev/null; }

# One program on /dev/zero, under GNU time for its peak and its CPU time;
# prints one line, FAIL: or the figures.
endless_run() {  # endless_run NAME BINARY CHECK
  local name=$1 binary=$2 check=$3 out=$work/$1.out err=$work/$1.err
  local limit=$VIRTUAL_KB timer child ms reader=0 status peak wall user sys why
  [ -n "$sanitized" ] && limit=unlimited  # the sanitizers reserve terabytes of address space
  (ulimit -v "$limit" && exec /usr/bin/time -f '%M %e %U %S' -o "$work/$name.time" "$binary" --display=none) \
    </dev/zero >"$out" 2>"$err" &
  timer=$!
  while kill -0 "$timer" 2>/dev/null; do
    for child in $(cat "/proc/$timer/task/$timer/children" 2>/dev/null); do
      ms=$(reader_ms "$child")
      [ -n "$ms" ] && reader=$ms
    done
    sleep 0.1
  done
  wait "$timer"
  status=$?
  # GNU time says first how a command failed; its figures are the last line.
  read -r peak wall user sys < <(tail -n 1 "$work/$name.time")
  wall=$(awk -v s="$wall" 'BEGIN { print int(s * 1000) }')
  why=
  [ "$status" -eq 0 ] || why+="exit status $status; "
  [ -s "$err" ] && why+="standard error: $(head -c 300 "$err"); "
  $check "$out" >"$work/$name.why" || why+="not the transcript: $(cat "$work/$name.why"); "
  [ "$peak" -le "$PEAK_KB" ] || why+="peak ${peak} kB; "
  [ $((reader * 100)) -le $((wall * READER_PERCENT + READER_SLACK_MS * 100)) ] ||
    why+="the key reader ran ${reader} ms of ${wall} ms; "
  if [ -n "$why" ]; then
    echo "FAIL: $name </dev/zero: $why"
  else
    echo "$name </dev/zero, ulimit -v $limit: status 0 in $wall ms, peak ${peak} kB," \
      "CPU ${user} s user ${sys} s system, of which the key reader ${reader} ms"
  fi
}

toolkit_transcript() { cmp -s "$1" "$here/toolkit_transcript.txt" || diff "$here/toolkit_transcript.txt" "$1"; }

# name | binary | how its transcript is checked
runs=(
  "vgapoly|$vgapoly|check_transcript"
  "vgapoly-toolkit|$toolkit|toolkit_transcript"
)
for row in "${runs[@]}"; do
  IFS='|' read -r name binary check <<<"$row"
  endless_run "$name" "$binary" "$check" >"$work/$name.result" &
done

# The key reader's CPU time in process PID, once it has held still for half
# a second; fails after SECONDS if it never does.
reader_at_rest() {  # reader_at_rest PID SECONDS
  local pid=$1 seconds=$2 now last= same=0 i
  for ((i = 0; i < seconds * 10; i++)); do
    now=$(reader_ms "$pid")
    if [ -n "$now" ] && [ "$now" = "$last" ]; then ((same++)); else same=0; fi
    last=$now
    [ "$same" -ge 5 ] && { echo "$now"; return 0; }
    sleep 0.1
  done
  return 1
}

# The paste, at the opening text: two of its keys take the program into
# pass 1, which draws for ten seconds with the buffer full behind it. The
# reader drops the rest as fast as it can read it (a sanitized build beside
# busy cores has taken over a second for the million bytes); the Ctrl+C goes
# once it has, since until then tmux holds it behind the paste's last bytes.
# A reader that stopped while the buffer was full would never read it.
# The bounds are loose for a loaded, sanitized build: the passes are what
# they tell apart, ten seconds each.
start_session 100 30
head -c "$PASTE_BYTES" /dev/zero | tr '\0' x >"$work/paste"
tm load-buffer "$work/paste"
run_program --display=terminal
wait_for '^Take a look\.\.\.\.\.$' 30 || die "no opening text"
pid=$(cat "$work/e2e.pid")
tm paste-buffer -t e2e
wait_for_picture 30 || die "the paste did not move the program on"
paste_reader_ms=$(reader_at_rest "$pid" 30) || die "the key reader never came to rest after the paste"
paste_peak=$(peak_kb "$pid")
tm send-keys -t e2e C-c
until_ok 5 eval "! kill -0 $pid 2>/dev/null" ||
  fail "Ctrl+C after a paste of $PASTE_BYTES bytes: still running 5 s later"
check_restored "Ctrl+C after a paste" 130
echo "a paste of $PASTE_BYTES bytes under tmux: the key reader dropped what did not fit in ${paste_reader_ms} ms" \
  "of CPU, peak ${paste_peak:-?} kB, then Ctrl+C ended it"

wait
for row in "${runs[@]}"; do
  result=$(cat "$work/${row%%|*}.result")
  echo "$result"
  [[ $result == FAIL* ]] && failed=1
done
[ "$failed" -eq 0 ] && echo PASS || { echo "--- pane:"; pane; }
exit "$failed"
