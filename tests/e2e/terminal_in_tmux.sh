#!/bin/bash
# Inside tmux, with the TERM of a terminal that has image graphics of its
# own (kitty's, or sixels in foot and mlterm): tmux lets none of them
# through, so the picture comes in block symbols, which reach the screen.
# And at 80 x 24, where the picture takes every row, F12's report shows for
# its few seconds over the picture's bottom row, which is given back after.
# And a run that the window grows under (80 x 24 to 200 x 61, mid-pass)
# leaves none of its picture above the shell's prompt when it ends. Each
# run stops once its check is done, with a Ctrl+C.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_lib.sh"
program=$bin

# The program in the session's pane with no display server (and WORDS
# before it: TERM=...), at the first pass's title once its picture is up.
at_title() {  # at_title WHAT [WORDS...]
  local what=$1
  shift
  bin="env -u DISPLAY -u WAYLAND_DISPLAY $* $program"
  run_program --display=terminal
  wait_for '^Take a look\.\.\.\.\.$' 10 || die "$what: no opening text"
  tm send-keys -t "$session" x
  wait_for_picture 10 || die "$what: no picture at the title"
}

# TERM as the terminal outside would have set it, TMUX as tmux sets it.
symbols_under() {  # symbols_under TERM
  start_session 90 30
  at_title "TERM=$1 in tmux" "TERM=$1"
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
  at_title "F12 at 80 x 24"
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

# tmux takes rows of the alternate screen over to the main one when it
# leaves it at another size than it came: the program clears it first.
resized_mid_run() {
  start_session 80 24
  at_title "resized"
  tm send-keys -t "$session" x
  tm resize-window -t "$session" -x 200 -y 61
  # Drawn again at the new size: a picture row wider than the old pane.
  until_ok 5 eval 'pane | grep -qP "[\x{2580}-\x{259F}].{80}"' || die "the picture is not drawn at 200 x 61"
  tm send-keys -t "$session" C-c
  gone_within_a_second || fail "resized: Ctrl+C: still running a second later"
  until_ok 10 test -s "$work/$session.after" || die "resized: the shell did not go on after the program"
  [ "$(block_cells)" -eq 0 ] || fail "resized: picture cells left above the prompt"
  # Back to the size the mode was recorded at, for the rest of the checks,
  # once the pane's terminal has it.
  tm resize-window -t "$session" -x 80 -y 24
  rm -f "$work/$session.after"
  tm send-keys -t "$session" "until [ \"\$(stty size)\" = '24 80' ]; do sleep 0.1; done; stty -a >$work/$session.after" Enter
  check_restored "resized from 80 x 24 to 200 x 61" 130
}

mkdir -p "$work"/s{0,1,2,3}.shots
run_scenarios kitty foot mlterm report_over_the_picture resized_mid_run
[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
