#!/bin/bash
# vgapoly-steps under --capture, two runs side by side. Unattended: status 0,
# the whole walk of the first triangle word for word (steps_transcript.txt:
# the texts, and each step's caption and table on a line of its own), and a
# picture at each of its three waits and of the end. With " f" piped in: the
# same walk with both fills shown at its start, and back. Each picture is
# pinned in steps_screens.txt, pixel for pixel and colour for colour. Then
# --corners: a bow tie of its own walked whole, and corners that are none
# refused as a usage error.
#   steps_capture.sh VGAPOLY_STEPS PNGDUMP
set -u
bin=$1 pngdump=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

"$bin" --display=none --capture "$work/plain" </dev/null >"$work/plain.out" 2>"$work/plain.err" &
plain=$!
printf ' f' | "$bin" --display=none --capture "$work/keys" >"$work/keys.out" 2>"$work/keys.err"
keys_status=$?
wait "$plain"
plain_status=$?

for run in plain keys; do
  status_var=${run}_status
  [ "${!status_var}" -eq 0 ] || fail "$run: exit status ${!status_var}, expected 0"
  [ -s "$work/$run.err" ] && fail "$run: standard error: $(head -c 300 "$work/$run.err")"
done
cmp -s "$work/plain.out" "$here/steps_transcript.txt" ||
  fail "not the transcript: $(diff "$here/steps_transcript.txt" "$work/plain.out")"
# The keys' run: the same lines, with the fills' one after the first step.
awk '{ print } /^corners / && !done { print "FillPolygon: 159 pixels. FillPolygonFast: 144, 15 differ"; done = 1 }' \
  "$here/steps_transcript.txt" >"$work/keys.expected"
cmp -s "$work/keys.out" "$work/keys.expected" || fail "keys: not the transcript: $(diff "$work/keys.expected" "$work/keys.out")"

# The bow tie's fourth edge writes rows 1 to 10, row 10 with the value edge
# 3 left there: its caption names the rows it wrote.
"$bin" --display=none --corners "0,0 10,10 10,0 0,10" </dev/null >"$work/corners.out" 2>"$work/corners.err" ||
  fail "--corners: exit status $?, expected 0"
[ -s "$work/corners.err" ] && fail "--corners: standard error: $(head -c 300 "$work/corners.err")"
grep -q '^corners (0,0) (10,10) (10,0) (0,10); EdgeTable all EDGE_UNSET ' "$work/corners.out" ||
  fail "--corners: the walk does not start at its corners"
grep -q '^edge 4: second crossings on rows 1-10; ' "$work/corners.out" || fail "--corners: edge 4's rows"
grep -q '^done: 55 pixels in 10 spans, just as FillPolygonFast draws them ' "$work/corners.out" ||
  fail "--corners: the walk's end"
"$bin" --display=none --corners "0,0 1,2,3" </dev/null >"$work/bad.out" 2>"$work/bad.err"
bad_status=$?
[ "$bad_status" -eq 2 ] || fail "--corners with a corner that is none: exit status $bad_status, expected 2"
[ "$(cat "$work/bad.err")" = "vgapoly-steps: --corners: '1,2,3' is no corner: a corner is x,y, two whole numbers and a comma" ] ||
  fail "--corners with a corner that is none: $(cat "$work/bad.err")"
[ -s "$work/bad.out" ] && fail "--corners with a corner that is none: wrote to standard output"

[ "$(cd "$work" && echo plain/* keys/*)" = "plain/01.png plain/02.png plain/03.png plain/04.png \
keys/01.png keys/02.png keys/03.png keys/04.png keys/05.png keys/06.png" ] ||
  fail "captures: $(cd "$work" && echo plain/* keys/*)"
while read -r name pinned; do
  if [ ! -f "$work/$name" ]; then
    fail "$name: not captured"
  elif [ "$("$pngdump" "$work/$name")" != "$pinned" ]; then
    fail "$name: $("$pngdump" "$work/$name"), pinned: $pinned"
  fi
done <"$here/steps_screens.txt"
# Back from the fills, the walk's screen is the one it left.
[ "$("$pngdump" "$work/keys/04.png")" = "$("$pngdump" "$work/keys/02.png")" ] ||
  fail "keys: back from the fills, not the screen left"
[ "$failed" -eq 0 ] && echo "PASS: the transcripts and $(wc -l <"$here/steps_screens.txt") screens as pinned, and --corners"
exit "$failed"
