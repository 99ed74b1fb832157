#!/bin/bash
# vgapoly-toolkit in a real terminal under tmux: its opening text, a picture
# at each of its six mode-13h screens, the palette cycling on the screen
# (the picture changes with no key pressed), and its closing text left
# behind with the terminal as it was.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_lib.sh"

changed() { [ "$(pane -e)" != "$before" ]; }

start_session 100 30
tm send-keys -t e2e "$bin --display=terminal; echo \"exit=\$?\"" Enter
wait_for '^Each screen waits for a key\.$' 10 || die "no opening text"
pane | grep -q '^vgapoly-toolkit: the screen and palette routines of vgapoly at work\.$' || fail "opening text differs"

for screen in circles pixels ramp cycling dimming fading; do
  before=$(pane -e)
  tm send-keys -t e2e x
  until_ok 10 changed || die "$screen: the screen did not change"
  wait_for_picture 10 || die "$screen: no picture"
  if [ "$screen" = cycling ]; then
    # The bands turn one place a frame for seven seconds, no key needed.
    first=$(pane -e)
    sleep 1
    [ "$first" != "$(pane -e)" ] || fail "cycling: the bands do not move"
  fi
done

tm send-keys -t e2e x
wait_for_exit_line 20 || die "the program did not end"
pane | grep -q '^exit=0$' || fail "exit status: $(pane | grep '^exit=')"
pane | grep -q '^That was the toolkit:$' || fail "closing text gone"
pane | grep -q '^The demo itself is vgapoly\.$' || fail "closing text cut short"
[ "$(block_cells)" -eq 0 ] || fail "picture cells left on the terminal"
[ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
[ "$(tm display -p -t e2e '#{cursor_flag}')" = 1 ] || fail "cursor left hidden"

[ "$failed" -eq 0 ] && echo PASS || { echo "--- pane:"; pane; }
exit "$failed"
