#!/bin/bash
# --capture with no display and no keys: one PNG per key wait of the whole
# run (opening, then for each pass its title, held picture and report) and
# one of the closing text it ends on, each of the right kind, and the held
# pictures are the triangles that the counts on standard output say were
# drawn, pixel for pixel.
set -u
bin=$1 pngdump=$2 replay=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out err=$work/err dir=$work/shots/nested

fail() { echo "FAIL: $*"; echo "--- stderr:"; cat "$err"; exit 1; }

# An unusable DIR stops the run before it starts, with one line.
touch "$work/file"
"$bin" --display=none --capture "$work/file" </dev/null >"$out" 2>"$err"
status=$?
[ "$status" -eq 2 ] || fail "capture into a file: exit status $status, expected 2"
[ "$(wc -l <"$err")" -eq 1 ] && grep -q "not a directory" "$err" || fail "capture into a file: no one-line reason"
[ -s "$out" ] && fail "capture into a file: the program ran"

"$bin" --display=none --capture "$dir" </dev/null >"$out" 2>"$err"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
[ -s "$err" ] && fail "something on standard error"

files=$(cd "$dir" && ls)
[ "$files" = "$(printf '%s\n' 01.png 02.png 03.png 04.png 05.png 06.png 07.png 08.png)" ] ||
  fail "expected 01.png .. 08.png, found: $files"

# Text screens are 640 x 400 with the 16 text colours; mode 13h is 320 x 200 with the DAC's 256.
for n in 01 04 07 08; do
  "$pngdump" "$dir/$n.png" | grep -q '^640x400 depth 8 type 3 palette 16 ' || fail "$n.png is not a text screen"
done
for n in 02 03 05 06; do
  "$pngdump" "$dir/$n.png" | grep -q '^320x200 depth 8 type 3 palette 256 ' || fail "$n.png is not a mode-13h screen"
done
# The opening and the two reports differ; the two pass titles differ from the held pictures.
[ "$("$pngdump" "$dir/02.png")" != "$("$pngdump" "$dir/03.png")" ] || fail "pass 1's held picture is its title"
[ "$("$pngdump" "$dir/07.png")" != "$("$pngdump" "$dir/08.png")" ] || fail "the closing text is pass 2's report"

mapfile -t counts < <(sed -n "s/^That's \([0-9][0-9]*\) polygons in 10 seconds$/\1/p" "$out")
[ "${#counts[@]}" -eq 2 ] || fail "expected two reports on standard output"
"$replay" 1 "${counts[0]}" "$dir/03.png" 2>>"$err" || fail "pass 1's held picture is not its triangles"
"$replay" 2 "${counts[0]}" "${counts[1]}" "$dir/06.png" 2>>"$err" || fail "pass 2's held picture is not its triangles"
# The titles are the same replays with no triangles drawn yet.
"$replay" 1 0 "$dir/02.png" 2>>"$err" || fail "pass 1's title screen"
"$replay" 2 "${counts[0]}" 0 "$dir/05.png" 2>>"$err" || fail "pass 2's title screen"
echo "PASS: counts ${counts[*]}"
