#!/bin/bash
# vgapoly-toolkit unattended with --capture: status 0, its transcript word
# for word (toolkit_transcript.txt: the texts, and each caption on a line of
# its own), and each of its screens pinned in toolkit_screens.txt captured
# as pinned, pixel for pixel and colour for colour (pngdump's digests).
set -u
bin=$1 pngdump=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

"$bin" --display=none --capture "$work/shots" </dev/null >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
[ -s "$work/err" ] && fail "standard error: $(head -c 300 "$work/err")"
cmp -s "$work/out" "$here/toolkit_transcript.txt" ||
  fail "not the transcript: $(diff "$here/toolkit_transcript.txt" "$work/out")"
while read -r name pinned; do
  if [ ! -f "$work/shots/$name" ]; then
    fail "$name: not captured"
  elif [ "$("$pngdump" "$work/shots/$name")" != "$pinned" ]; then
    fail "$name: $("$pngdump" "$work/shots/$name"), pinned: $pinned"
  fi
done <"$here/toolkit_screens.txt"
[ "$failed" -eq 0 ] && echo "PASS: the transcript and $(wc -l <"$here/toolkit_screens.txt") screens as pinned"
exit "$failed"
