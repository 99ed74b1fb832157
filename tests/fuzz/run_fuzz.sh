#!/bin/bash
# Runs one fuzz target: run_fuzz.sh BINARY SEEDS WORK MAX_LEN SECONDS.
# It starts from the committed SEEDS and keeps the inputs it finds in
# WORK/corpus, so a later run goes on from there; FUZZ_SECONDS in the
# environment overrides SECONDS. A finding (a crash, a sanitizer report, a
# failed check, an input that hangs) fails the run and is left in WORK.
# The last line it prints is also left in WORK/summary.
set -u
bin=$1 seeds=$2 work=$3 max_len=$4 seconds=${FUZZ_SECONDS:-$5}
name=$(basename "$bin")
mkdir -p "$work/corpus"
rm -f "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*
"$bin" -max_total_time="$seconds" -timeout=10 -max_len="$max_len" -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/corpus" "$seeds" >"$work/log" 2>&1
status=$?
execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log")
corpus=$(find "$work/corpus" -type f | wc -l)
findings=$(ls "$work" | grep -cE '^(crash|timeout|oom|leak)-')
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  grep -E -A30 'ERROR|runtime error|key decoder:|fill:|drawing:|palette:|deadly signal' "$work/log" | head -80
  echo "FAIL: $name: status $status, $findings finding(s) in $work" | tee "$work/summary"
  exit 1
fi
echo "PASS: $name: ${execs:-0} executions in ${seconds} s (${rate:-0}/s), corpus $corpus inputs, no findings" |
  tee "$work/summary"
