#!/bin/bash
# The soak run, for a sanitizer build: the whole program five times side by
# side, each run a process of its own with no display and a script of keys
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

fail() { echo "FAIL: run $run: $*"; }
printf 'abcdefg' >"$work/keys"

# soak_run N: one run, its files named for it; says how it went on its last
# line, and fails if anything was wrong. The runs go side by side: each is
# timed by its own clock, and how much of a core it had changes its counts,
# not what is checked.
soak_run() {
  local run=$1 pid start peak=0 rss hwm reports status g pass growth=() bad=0 out=$work/out.$1 err=$work/err.$1
  local samples=$work/samples.$1
  kb() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$pid/status" 2>/dev/null; }
  "$bin" --display=none <"$work/keys" >"$out" 2>"$err" &
  pid=$!
  start=$(date +%s%N)
  # Samples: milliseconds since the start, reports printed so far (0 while
  # the first pass draws, 1 in the second), resident kB.
  : >"$samples"
  # A process that has ended, and not yet been waited for, has no VmRSS.
  while rss=$(kb VmRSS) && [ -n "$rss" ]; do
    hwm=$(kb VmHWM)
    [ -n "$hwm" ] && peak=$hwm
    reports=$(grep -c "^That's" "$out")
    echo "$((($(date +%s%N) - start) / 1000000)) $reports $rss" >>"$samples"
    sleep 0.25
  done
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || { fail "exit status $status"; bad=1; }
  [ -s "$err" ] && { fail "standard error not empty:"; head -40 "$err"; bad=1; }
  check_transcript "$out" >"$work/why.$run" || { fail "not the transcript: $(cat "$work/why.$run")"; bad=1; }
  # Each pass from its warm-up on: how far above its first sample it went.
  for pass in 0 1; do
    g=$(awk -v pass="$pass" -v warm=$((WARM_UP_S * 1000)) '
      $2 == pass { if (!seen) { first_ms = $1; seen = 1 } }
      $2 == pass && $1 - first_ms >= warm { if (!base) base = $3; if ($3 - base > max) max = $3 - base }
      END { print base ? max + 0 : "none" }' "$samples")
    [ "$g" = none ] && { fail "pass $((pass + 1)): no samples while it drew"; bad=1; continue; }
    [ "$g" -le "$FLAT_KB" ] || { fail "pass $((pass + 1)): memory grew by $g kB while drawing"; bad=1; }
    growth+=("$g")
  done
  echo "$peak" >"$work/peak.$run"
  echo "run $run: status $status, counts ${counts[*]:-?}, peak ${peak} kB, growth while drawing ${growth[*]:-?} kB"
  return "$bad"
}

failed=0
pids=()
for ((run = 1; run <= RUNS; run++)); do
  soak_run "$run" >"$work/report.$run" 2>&1 &
  pids+=($!)
done
for ((run = 1; run <= RUNS; run++)); do
  wait "${pids[run - 1]}" || failed=1
  cat "$work/report.$run"
done
peaks=()
for ((run = 1; run <= RUNS; run++)); do peaks+=("$(cat "$work/peak.$run" 2>/dev/null || echo 0)"); done

lowest=$(printf '%s\n' "${peaks[@]}" | sort -n | head -1)
highest=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
[ $((highest - lowest)) -le "$SAME_PEAK_KB" ] || { echo "FAIL: peaks from $lowest to $highest kB"; failed=1; }
[ "$failed" -eq 0 ] && echo "PASS: $RUNS runs, peaks $lowest..$highest kB"
exit "$failed"
