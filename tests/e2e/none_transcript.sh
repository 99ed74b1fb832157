#!/bin/bash
# The whole run with no display and no keys: the transcript on standard
# output, word for word, the counts as numbers and each rate their tenth.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

"$bin" --display=none </dev/null >"$out" 2>"$err"
status=$?
fail() { echo "FAIL: $*"; echo "--- stdout:"; cat "$out"; echo "--- stderr:"; cat "$err"; exit 1; }
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
[ -s "$err" ] && fail "something on standard error"

mapfile -t counts < <(sed -n "s/^That's \([0-9][0-9]*\) polygons in 10 seconds$/\1/p" "$out")
mapfile -t rates < <(sed -n 's/^About \([0-9][0-9]*\) polys per second$/\1/p' "$out")
[ "${#counts[@]}" -eq 2 ] && [ "${#rates[@]}" -eq 2 ] || fail "expected two reports"
for i in 0 1; do
  [ "${counts[$i]}" -gt 0 ] || fail "pass $((i + 1)) drew nothing"
  [ "${rates[$i]}" -eq $((counts[i] / 10)) ] || fail "pass $((i + 1)): rate ${rates[$i]} is not ${counts[$i]} / 10"
done

expected=$(sed -e "s/@COUNT1@/${counts[0]}/; s/@RATE1@/${rates[0]}/" \
               -e "s/@COUNT2@/${counts[1]}/; s/@RATE2@/${rates[1]}/" "$here/transcript.txt"; printf x)
actual=$(cat "$out"; printf x)
if [ "$expected" != "$actual" ]; then
  diff <(printf %s "${expected%x}") <(printf %s "${actual%x}")
  fail "transcript differs"
fi
echo "PASS: counts ${counts[*]}"
