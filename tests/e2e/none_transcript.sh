#!/bin/bash
# The whole run with no display and no keys: the transcript on standard
# output, word for word, the counts as numbers and each rate their tenth.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/transcript_lib.sh"
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

"$bin" --display=none </dev/null >"$out" 2>"$err"
status=$?
fail() { echo "FAIL: $*"; echo "--- stdout:"; cat "$out"; echo "--- stderr:"; cat "$err"; exit 1; }
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
[ -s "$err" ] && fail "something on standard error"
check_transcript "$out" || fail "not the transcript"
echo "PASS: counts ${counts[*]}"
