#!/bin/bash
# The terminal front end through a whole run under tmux: the opening text as
# the 80 x 25 screen lays it out, each pass's title and triangles as a
# picture, the reports, and the closing text left in the terminal at the end.
# F12 at the opening text saves a screenshot; its report shows at once on
# the terminal's last line, free below the text, for a few seconds, and is
# said again after the closing text once the terminal is back.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_lib.sh"
. "$here/transcript_lib.sh"
reports=

start_session 100 30
# From a directory of its own, where the screenshot goes.
tm send-keys -t e2e "cd $work && $bin --display=terminal; echo \"exit=\$?\"" Enter
wait_for '^Take a look\.\.\.\.\.$' 10 || die "no opening text"
diff <(pane | head -17 | sed 's/ *$//') <(opening_screen) || fail "opening text differs"
[ "$(tm display -p -t e2e '#{alternate_on}')" = 1 ] || fail "not on the alternate screen"
tm send-keys -t e2e F12
for ((i = 0; i < 50; i++)); do [ -s "$work/vgapoly-0001.png" ] && break; sleep 0.1; done
[ -s "$work/vgapoly-0001.png" ] || fail "F12 saved no screenshot"
wait_for '^vgapoly: screenshot saved to vgapoly-0001.png$' 2 || fail "F12's report is not shown at once"
[ "$(pane | tail -1)" = "vgapoly: screenshot saved to vgapoly-0001.png" ] || fail "F12's report is not on the last line"
diff <(pane | head -17 | sed 's/ *$//') <(opening_screen) || fail "F12 changed the opening screen"

for pass in 1 2; do
  tm send-keys -t e2e x
  wait_for_picture 10 || die "pass $pass: no picture at the title"
  pane | grep -q 'line routine\|aglorithm' && fail "pass $pass: the title shows as text, not in the picture"
  title=$(pane -e)
  tm send-keys -t e2e x
  sleep 2
  first=$(pane -e)
  sleep 1
  [ "$first" != "$(pane -e)" ] || fail "pass $pass: the picture does not change while drawing"
  [ "$first" != "$title" ] || fail "pass $pass: no triangles drawn"
  # The pass ends ten seconds after the key; then the picture holds still.
  held=
  for ((i = 0; i < 30; i++)); do
    sleep 0.5
    now=$(pane -e)
    [ "$now" = "$held" ] && break
    held=$now
  done
  [ "$now" = "$held" ] || fail "pass $pass: the picture is not held after the pass"
  tm send-keys -t e2e x
  wait_for "^That's [0-9]+ polygons in 10 seconds$" 10 || die "pass $pass: no report"
  pane | grep -Eq '^About [0-9]+ polys per second$' || fail "pass $pass: no rate"
  reports+=" $(pane | grep -Eo "^That's [0-9]+")"
  pane | grep -q 'screenshot saved' && fail "pass $pass: F12's report is still on the terminal"
done

tm send-keys -t e2e x
wait_for_exit_line 10 || die "the program did not end"
pane | grep -q '^exit=0$' || fail "exit status: $(pane | grep '^exit=')"
# The closing text stays, ending with its blank line, then the report of
# the screenshot just above the prompt's line.
pane | grep -q '^And there you have it!  Simple yet effective\.$' || fail "closing text gone"
pane | grep -A3 '^Until next time\.\.\.\.\.$' | sed -n 2,4p | tr '\n' '|' |
  grep -q '^|vgapoly: screenshot saved to vgapoly-0001.png|exit=0|$' ||
  fail "closing text and the screenshot's report do not end where they should"
[ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
[ "$(tm display -p -t e2e '#{cursor_flag}')" = 1 ] || fail "cursor left hidden"

[ "$failed" -eq 0 ] && echo "PASS:$reports" || { echo "--- pane:"; pane; }
exit "$failed"
