#!/bin/bash
# A reader that goes away ends the program at once and quietly, with the
# status of a broken pipe, long before the passes would have finished.
set -u
bin=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT

start=$(date +%s%N)
bytes=$("$bin" --display=none </dev/null 2>"$err" | head -c 100 | wc -c; echo "${PIPESTATUS[0]}")
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
read -r count status <<<"$(echo $bytes)"

failed=0
[ "$count" -eq 100 ] || { echo "FAIL: head got $count bytes"; failed=1; }
[ "$status" -eq 141 ] || { echo "FAIL: exit status $status, expected 141"; failed=1; }
[ -s "$err" ] && { echo "FAIL: stderr not quiet:"; cat "$err"; failed=1; }
# Quick means within the first pass: a pass alone lasts ten seconds.
[ "$elapsed_ms" -lt 9000 ] || { echo "FAIL: took ${elapsed_ms} ms"; failed=1; }
[ "$failed" -eq 0 ] && echo "PASS: ended after ${elapsed_ms} ms"
exit "$failed"
