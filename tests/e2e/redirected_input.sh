#!/bin/bash
# Standard output to a file, standard input the terminal, no display server:
# nothing can be drawn, so the text goes to the file, the terminal says so
# on standard error, and a key is one press, not a line ended by Enter (the
# terminal in raw mode, and back as it was however the run ends: Ctrl+C,
# SIGTERM). With standard output closed, the one word is that it is.
# Each run stops as soon as its check is done.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_lib.sh"

start_session 90 30
program=$bin
bin="env -u DISPLAY -u WAYLAND_DISPLAY $program"
log=$work/log
# The time it takes the program to go on after a key, on a busy machine: long
# enough for a loaded core, far shorter than anything that waits for Enter.
on_after_a_key() { until_ok 10 grep -q 'Original line routine' "$log"; }

run_program ">$log"
wait_for '^vgapoly: standard output is not a terminal, so nothing is drawn here' 10 ||
  die "no word on the terminal of where the text goes"
until_ok 10 grep -q '^Take a look\.\.\.\.\.$' "$log" || die "the opening text is not in the file"
grep -q 'Original line routine' "$log" && die "the pass began before a key"
# One key, no Enter: the pass begins.
tm send-keys -t e2e x
on_after_a_key || fail "one key press did not end the pause (the terminal is not in raw mode)"
tm send-keys -t e2e C-c
gone_within_a_second || fail "Ctrl+C: still running a second later"
check_restored "Ctrl+C" 130

# SIGTERM at the opening text: the terminal's mode comes back all the same.
rm -f "$log"
run_program ">$log"
until_ok 10 grep -q '^Take a look\.\.\.\.\.$' "$log" || die "the opening text is not in the file the second time"
kill -TERM "$(cat "$work/e2e.pid")"
gone_within_a_second || fail "SIGTERM: still running a second later"
check_restored "SIGTERM" 143

# Standard output closed: the one word is that it is closed (141), with no
# word before it of keys to press for a run that cannot go on.
run_program ">&-"
until_ok 10 test -s "$work/e2e.status" || die "standard output closed: the run did not end"
said=$(pane -J | grep '^vgapoly: ')
[ "$said" = "vgapoly: cannot write standard output: it is closed, so the program's text has nowhere to go" ] ||
  fail "standard output closed: said: $said"
check_restored "standard output closed" 141

bin=$program
[ "$failed" -eq 0 ] && echo PASS || { echo "--- pane:"; pane; }
exit "$failed"
