#!/bin/bash
# Inside tmux, with the TERM of a terminal that has image graphics of its
# own (kitty's, or sixels in foot and mlterm): tmux lets none of them
# through, so the picture comes in block symbols, which reach the screen.
# And at 80 x 24, where the picture takes every row, F12's report shows for
# its few seconds over the picture's bottom row, which is given back after.
# Each run stops once its check is done, with a Ctrl+C.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_lib.sh"
program=$bin

# TERM as the terminal outside would have set it, TMUX as tmux sets it.
symbols_under() {  # symbols_under TERM
  start_session 90 30
  bin="env -u DISPLAY -u WAYLAND_DISPLAY TERM=$1 $program"
  run_program --display=terminal
  wait_for '^Take a look\.\.\.\.\.$' 10 || die "TERM=$1: no opening text"
  tm send-keys -t "$session" x
  wait_for_picture 10 || die "TERM=$1 in tmux: no picture in symbols at the title"
  tm send-keys -t "$session" C-c
  check_restored "TERM=$1 in tmux" 130
}
kitty() { symbols_under xterm-kitty; }
foot() { symbols_under foot; }
mlterm() { symbols_under mlterm; }

# The last line of the pane: the report, or cells of the picture.
last_line() { pane | tail -1; }
picture_row() { [ "$(last_line | grep -oP '[\x{2580}-\x{259F}]' | wc -l)" -ge 10 ]; }
report_over_the_picture() {
  start_session 80 24
  tm send-keys -t "$session" "cd $work/$session.shots" Enter
  bin="env -u DISPLAY -u WAYLAND_DISPLAY $program"
  run_program --display=terminal
  wait_for '^Take a look\.\.\.\.\.$' 10 || die "no opening text"
  tm send-keys -t "$session" x
  wait_for_picture 10 || die "no picture at the title"
  # The pass: its triangles soon reach the bottom row.
  tm send-keys -t "$session" x
  until_ok 5 picture_row || die "the picture does not take the last row at 80 x 24: $(last_line)"
  tm send-keys -t "$session" F12
  # The report stays 4 s: looked for every tenth of a second, so a busy
  # machine still sees it within them.
  wait_for '^vgapoly: screenshot saved to vgapoly-0001\.png' 4 || fail "no report on the last line: $(last_line)"
  test -s "$work/$session.shots/vgapoly-0001.png" || fail "no screenshot written"
  # Gone after its 4 s (10 at the most on a busy machine), the picture's row back.
  until_ok 10 eval '! last_line | grep -q screenshot && picture_row' ||
    fail "the picture's bottom row is not given back: $(last_line)"
  tm send-keys -t "$session" C-c
  check_restored "F12 at 80 x 24" 130
}

mkdir -p "$work"/s{0,1,2,3}.shots
run_scenarios kitty foot mlterm report_over_the_picture
[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
