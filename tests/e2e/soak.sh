#!/bin/bash
# The soak run, for a sanitizer build: the whole program five times back to
# back, each run a process of its own with no display and a script of keys
# for its seven key waits. Every run must end with status 0, the whole
# transcript and not a word on standard error (where a sanitizer reports,
# the leak check at exit included). Its memory is sampled while it draws:
# the machine allocates nothing then, and under AddressSanitizer every
# allocation would show, since freed blocks are held back from reuse. So the
# resident size must stay flat through each pass, and the five runs must
# peak alike.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/transcript_lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
RUNS=5
WARM_UP_S=2       # the first seconds of a pass, while its pages are first touched
FLAT_KB=1024      # what a pass may grow by after that
SAME_PEAK_KB=2048 # how far apart the runs' peaks may be

failed=0
fail() { echo "FAIL: run $run: $*"; failed=1; }
kb() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$pid/status" 2>/dev/null; }
peaks=()
printf 'abcdefg' >"$work/keys"

for ((run = 1; run <= RUNS; run++)); do
  "$bin" --display=none <"$work/keys" >"$work/out" 2>"$work/err" &
  pid=$!
  start=$(date +%s%N)
  # Samples: milliseconds since the start, reports printed so far (0 while
  # the first pass draws, 1 in the second), resident kB.
  : >"$work/samples"
  peak=0
  # A process that has ended, and not yet been waited for, has no VmRSS.
  while rss=$(kb VmRSS) && [ -n "$rss" ]; do
    hwm=$(kb VmHWM)
    [ -n "$hwm" ] && peak=$hwm
    reports=$(grep -c "^That's" "$work/out")
    echo "$((($(date +%s%N) - start) / 1000000)) $reports $rss" >>"$work/samples"
    sleep 0.25
  done
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "exit status $status"
  [ -s "$work/err" ] && { fail "standard error not empty:"; head -40 "$work/err"; }
  check_transcript "$work/out" >"$work/why" || fail "not the transcript: $(cat "$work/why")"
  # Each pass from its warm-up on: how far above its first sample it went.
  growth=()
  for pass in 0 1; do
    g=$(awk -v pass="$pass" -v warm=$((WARM_UP_S * 1000)) '
      $2 == pass { if (!seen) { first_ms = $1; seen = 1 } }
      $2 == pass && $1 - first_ms >= warm { if (!base) base = $3; if ($3 - base > max) max = $3 - base }
      END { print base ? max + 0 : "none" }' "$work/samples")
    [ "$g" = none ] && { fail "pass $((pass + 1)): no samples while it drew"; continue; }
    [ "$g" -le "$FLAT_KB" ] || fail "pass $((pass + 1)): memory grew by $g kB while drawing"
    growth+=("$g")
  done
  peaks+=("$peak")
  echo "run $run: status $status, counts ${counts[*]:-?}, peak ${peak} kB, growth while drawing ${growth[*]:-?} kB"
done

lowest=$(printf '%s\n' "${peaks[@]}" | sort -n | head -1)
highest=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
[ $((highest - lowest)) -le "$SAME_PEAK_KB" ] || { echo "FAIL: peaks from $lowest to $highest kB"; failed=1; }
[ "$failed" -eq 0 ] && echo "PASS: $RUNS runs, peaks $lowest..$highest kB"
exit "$failed"
