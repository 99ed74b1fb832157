#!/bin/bash
# vgapoly-steps in a real terminal under tmux, driven by its keys: the
# opening text, then a picture that changes at each key (a step with Space,
# both fills with F, back with another key, the rest of the polygon with
# Enter, a new triangle with N), Escape to the closing text, which counts
# the two triangles walked, and the terminal left as it was. At 100 x 30
# the picture is too small for its captions and table: the last line says
# so and names the size that fits (frontend/terminal/terminal_picture.h);
# the window grown to that size, the line goes and the picture takes it.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_lib.sh"

changed() { [ "$(pane -e)" != "$before" ]; }

start_session 100 30
run_program "--display=terminal"
wait_for '^Press a key to begin\.$' 10 || die "no opening text"
pane | grep -q '^vgapoly-steps: how vgapoly fills a polygon, one edge and one row at a time\.$' ||
  fail "opening text differs"

# Each key once the picture holds still, so that the change seen is that
# key's and not the end of the rows appearing after the last one. (A
# picture holds still once it is the same for a second; 20 s bounds a busy
# machine's slowest redraw with room to spare.)
first=1
for key in Space Space f x Enter n; do
  before=$(pane -e)
  tm send-keys -t "$session" "$key"
  until_ok 10 changed || die "$key: the screen did not change"
  if [ "$first" = 1 ]; then
    wait_for_picture 10 || die "no picture"
    first=0
  fi
  wait_held 20 || die "$key: the picture never held still"
done
note="too small to read the text: a terminal of 147 x 55 or more shows it"
last_line() { pane | tail -1; }
[ "$(last_line)" = "$note" ] || fail "at 100 x 30, the last line is not the note: $(last_line)"
picture_row() { [ "$(last_line | grep -oP '[\x{2580}-\x{259F}]' | wc -l)" -ge 5 ]; }
tm resize-window -t "$session" -x 147 -y 55
until_ok 10 eval '! pane | grep -qF "$note" && picture_row' || fail "at 147 x 55, the note stays or the picture has no last row"
tm resize-window -t "$session" -x 100 -y 30
until_ok 10 eval '[ "$(last_line)" = "$note" ]' || fail "back at 100 x 30, no note: $(last_line)"
tm send-keys -t "$session" Escape
wait_for '^The demo itself is vgapoly\.$' 10 || die "Escape: no closing text"
pane | grep -q '^That was the fill, step by step, for 2 polygons:$' || fail "closing text: not two polygons walked"
check_restored "the end" 0

[ "$failed" -eq 0 ] && echo PASS || { echo "--- pane:"; pane; }
exit "$failed"
