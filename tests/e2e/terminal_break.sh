#!/bin/bash
# The terminal is left exactly as it was however the program ends: Ctrl+C
# at a pass title, SIGTERM at the opening text, and SIGTERM while drawing to
# a terminal that has stopped reading, which must not hold the program. On
# the way, a resize at the title redraws the picture at the new size. A
# terminal that cannot be drawn in (TERM unset, empty or dumb) is refused by
# name with one line, and passed over by auto.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_lib.sh"

start_session 90 30
fits() { [ "$(pane | wc -L)" -le "$1" ] && [ "$(block_cells)" -ge 10 ]; }

# Ctrl+C at the first pass's title, after a resize there.
run_program --display=terminal
wait_for '^Take a look\.\.\.\.\.$' 10 || die "no opening text"
tm send-keys -t e2e x
wait_for_picture 10 || die "no picture at the title"
wide=$(pane | wc -L)
tm resize-window -t e2e -x 40 -y 12
# Narrower than the pane: a picture drawn for it, not the old one cut off.
until_ok 10 fits 39 || fail "picture not redrawn to fit: $wide then $(pane | wc -L) columns, $(block_cells) cells"
tm resize-window -t e2e -x 90 -y 30
until_ok 10 eval '[ "$(pane | wc -L)" -gt 40 ] && fits 90' || fail "picture not redrawn at the old size"
tm send-keys -t e2e C-c
gone_within_a_second || fail "Ctrl+C: still running a second later"
check_restored "Ctrl+C" 130
grep -q 'Take a look' "$work/e2e.ended" && fail "Ctrl+C in mode 13h left text behind"

# SIGTERM at the opening text: the text screen stays, the status says why.
run_program --display=terminal
wait_for '^Take a look\.\.\.\.\.$' 10 || die "no opening text the second time"
kill -TERM "$(cat "$work/e2e.pid")"
gone_within_a_second || fail "SIGTERM: still running a second later"
check_restored "SIGTERM" 143
grep -q '^Take a look\.\.\.\.\.$' "$work/e2e.ended" || fail "SIGTERM: the opening text is not left in the terminal"

# SIGTERM while the pass draws and the terminal reads nothing (the tmux
# server stopped): the program ends at once all the same, and once the
# terminal reads again it finds it restored, with no half-drawn picture.
run_program --display=terminal
wait_for '^Take a look\.\.\.\.\.$' 10 || die "no opening text the third time"
tm send-keys -t e2e x
wait_for_picture 10 || die "no picture at the third title"
tm send-keys -t e2e x
frozen=$(tm display -p '#{pid}')
kill -STOP "$frozen"
# Long enough for the frames of the pass to fill the terminal's buffer.
sleep 1.5
pid=$(cat "$work/e2e.pid")
kill -TERM "$pid"
until_ok 5 eval '! kill -0 "$pid" 2>/dev/null'
ended=$?
kill -CONT "$frozen"
frozen=
[ "$ended" -eq 0 ] || fail "SIGTERM: the program still runs 5 s on, held by a terminal that does not read"
check_restored "SIGTERM, not reading" 143

# TERM unset, empty or dumb: the terminal cannot be drawn in. Named, it is
# refused with one line and status 2; under auto, with no display server,
# the text comes as plain lines on the main screen, and the terminal's own
# Ctrl+C (it stays cooked) is the break.
program=$bin
for term in unset empty dumb; do
  case $term in
    unset) bin="env -u TERM $program" ;;
    empty) bin="env TERM= $program" ;;
    dumb) bin="env TERM=dumb $program" ;;
  esac
  run_program "--display=terminal 2>$work/term.err"
  check_restored "TERM $term, named" 2
  grep -Eq "^vgapoly: cannot use --display=terminal: TERM is (not set|empty|dumb), so " "$work/term.err" &&
    [ "$(wc -l <"$work/term.err")" -eq 1 ] || fail "TERM $term, named: $(cat "$work/term.err")"
done
bin="env -u DISPLAY -u WAYLAND_DISPLAY TERM=dumb $program"
run_program "--display=auto"
wait_for '^Take a look\.\.\.\.\.$' 10 || die "TERM dumb under auto: no opening text"
[ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "TERM dumb under auto: the screen was taken"
tm send-keys -t e2e C-c
gone_within_a_second || fail "TERM dumb under auto: Ctrl+C: still running a second later"
check_restored "TERM dumb under auto" 130
bin=$program

[ "$failed" -eq 0 ] && echo PASS || { echo "--- pane:"; pane; }
exit "$failed"
