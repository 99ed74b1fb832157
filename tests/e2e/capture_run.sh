#!/bin/bash
# --capture with no display and no keys: the whole transcript on standard
# output, word for word, with rates that are the counts' tenths, and status
# 0; one PNG per key wait of the whole
# run (opening, then for each pass its title, held picture and report) and
# one of the closing text it ends on, each of the right kind, and the held
# pictures are the triangles that the counts on standard output say were
# drawn, pixel for pixel. The files are written the safe way: a link by a
# capture's name (put there by someone who can write into the directory) is
# replaced, never written through; a capture that fails (past a file size
# limit, as on a full disk) keeps the older file, says so and marks the run;
# one killed in the middle leaves the older file too, and no empty one.
#   capture_run.sh VGAPOLY PNGDUMP REPLAY FAULT_SHIM
set -u
bin=$1 pngdump=$2 replay=$3 shim=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/transcript_lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out err=$work/err dir=$work/shots/nested

fail() { echo "FAIL: $*"; echo "--- stderr:"; cat "$err"; exit 1; }

# An unusable DIR stops the run before it starts, with one line.
touch "$work/file"
ln -s "$work/shots" "$work/link"
for bad in "file:not a directory" "link:is a symbolic link"; do
  "$bin" --display=none --capture "$work/${bad%%:*}" </dev/null >"$out" 2>"$err"
  status=$?
  [ "$status" -eq 2 ] || fail "capture into a ${bad%%:*}: exit status $status, expected 2"
  [ "$(wc -l <"$err")" -eq 1 ] && grep -q "${bad#*:}" "$err" || fail "capture into a ${bad%%:*}: no one-line reason"
  [ -s "$out" ] && fail "capture into a ${bad%%:*}: the program ran"
done

# Killed while its first capture is being written, over one of an earlier run.
killed=$work/killed
mkdir "$killed"
echo "an earlier run's" >"$killed/01.png"
# (Braced, so that the shell's word on the kill goes nowhere.)
{ env LD_PRELOAD="$shim" VGAPOLY_TEST_FAULT=kill-at-fsync "$bin" --display=none --capture "$killed" </dev/null >/dev/null 2>&1; status=$?; } 2>/dev/null
[ "$status" -eq 137 ] || fail "killed mid-write: exit status $status, expected 137"
[ "$(cat "$killed/01.png")" = "an earlier run's" ] || fail "killed mid-write: the earlier 01.png is gone"
[ -z "$(find "$killed" -name '[0-9]*.png' -empty)" ] || fail "killed mid-write: an empty capture is left"

# Past a file size limit, alongside the main run: the pictures too large
# for it fail (the text screens, the pictures full of triangles), each says
# so, the earlier 01.png stays, nothing half written stays, and the run,
# which goes to its end, says it lost some.
limited=$work/limited
mkdir "$limited"
echo "an earlier run's" >"$limited/01.png"
# Its status is kept in a file the moment it ends: it is looked at only
# after the main run, and by then a busy machine may have given its pid to
# a later child of this shell, which makes bash forget the status it kept.
(
  ulimit -f 4
  "$bin" --display=none --capture "$limited" </dev/null >/dev/null 2>"$work/limited.err"
  echo $? >"$work/limited.status"
) &

# The main run's directory holds links by two of the names to come: to a
# file of someone else's, and to one that does not exist.
mkdir -p "$dir"
echo "precious" >"$work/victim"
ln -s "$work/victim" "$dir/01.png"
ln -s "$work/nowhere" "$dir/02.png"
"$bin" --display=none --capture "$dir" </dev/null >"$out" 2>"$err"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
[ -s "$err" ] && fail "something on standard error"
check_transcript "$out" || fail "not the whole transcript on standard output"
[ "$(cat "$work/victim")" = precious ] || fail "the file a link pointed to was written"
[ -e "$work/nowhere" ] && fail "the file a dangling link pointed to was made"
for n in 01 02; do [ -f "$dir/$n.png" ] && [ ! -L "$dir/$n.png" ] || fail "$n.png is not the capture itself"; done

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

# It is well past its end by now; two minutes is for a machine so loaded
# that the main run finished long before it.
for ((i = 0; i < 1200; i++)); do [ -s "$work/limited.status" ] && break; sleep 0.1; done
status=$(cat "$work/limited.status" 2>/dev/null || echo "none: the run never ended")
[ "$status" -eq 3 ] || fail "past the file size limit: exit status $status, expected 3"
lost=$(grep -c "^vgapoly: capture not saved to $limited/[0-9]*\.png: File too large\$" "$work/limited.err")
[ "$lost" -ge 1 ] && [ "$lost" -eq "$(wc -l <"$work/limited.err")" ] ||
  fail "past the file size limit: not one line a lost capture: $(cat "$work/limited.err")"
grep -q "/01\.png: File too large" "$work/limited.err" || fail "past the file size limit: 01.png was not too large"
[ "$(cat "$limited/01.png")" = "an earlier run's" ] || fail "past the file size limit: the earlier 01.png is gone"
[ "$(ls -A "$limited" | wc -l)" -eq $((8 - lost + 1)) ] ||
  fail "past the file size limit: $lost lost, yet these are left: $(ls -A "$limited")"
echo "PASS: counts ${counts[*]}; $lost of 8 captures too large for 4 kB"
