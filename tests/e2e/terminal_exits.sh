#!/bin/bash
# Every way the program can end under a real terminal, each in a tmux
# session of its own, side by side: its own end after the last key; Ctrl+C
# at each key wait but the first pass's title (terminal_break.sh has that
# one, and SIGTERM at the opening text) and while a pass draws;
# SIGINT, SIGHUP and SIGTERM; standard output closed at the start or by its
# reader; the terminal itself closed (tmux kill-pane); a front end that
# fails mid-run, by an exception or an abort on its render thread; and
# Ctrl+C behind a row of F12s. Each must
# be gone within a second and leave the terminal as it was: the same stty -a,
# the main screen, the cursor shown, no picture, no colour left behind.
#   terminal_exits.sh VGAPOLY FAULT_SHIM
set -u
bin=$1 shim=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tmux_lib.sh"

# The program's screens in order, and how to go from each to the next.
# A step is the key that leaves a screen and the wait for the next.
opening() { wait_for '^Take a look\.\.\.\.\.$' 20 || die "no opening text"; }
title() { tm send-keys -t "$session" x; wait_for_picture 20 || die "no picture at the title"; }
drawing() {
  tm send-keys -t "$session" x
  pass_end=$(($(date +%s) + 9))
  sleep 1
}
held() { wait_held 30 "$pass_end" || die "the picture is not held after the pass"; }
report() { tm send-keys -t "$session" x; wait_for "^That's [0-9]+ polygons in 10 seconds$" 20 || die "no report"; }
# The way to each place the program can be stopped at, from the start.
declare -A ROUTE=(
  [opening]="opening"
  [pass1]="opening title drawing"
  [held1]="opening title drawing held"
  [report1]="opening title drawing held report"
  [title2]="opening title drawing held report title"
  [pass2]="opening title drawing held report title drawing"
  [held2]="opening title drawing held report title drawing held"
  [report2]="opening title drawing held report title drawing held report"
)
go_to() { local step; for step in ${ROUTE[$1]}; do $step; done; }

# stop_at PLACE HOW STATUS: runs the program to PLACE, ends it there by HOW
# (a key for tmux, or SIG... for a signal), and checks it went at once and
# left the terminal as it was.
stop_at() {
  local place=$1 how=$2 status=$3
  start_session 90 30
  run_program "--display=terminal"
  go_to "$place"
  if [[ $how == SIG* ]]; then kill -"${how#SIG}" "$(cat "$work/$session.pid")"; else tm send-keys -t "$session" "$how"; fi
  gone_within_a_second || fail "$how at $place: still running a second later"
  check_restored "$how at $place" "$status"
  # A text screen stays in the terminal as the program left it; a picture
  # leaves nothing (the screen was cleared before the run) but the prompt.
  case $place in
    opening) grep -q '^Take a look\.\.\.\.\.$' "$work/$session.ended" || fail "$how at $place: the opening text is gone" ;;
    report*) grep -Eq "^That's [0-9]+ polygons in 10 seconds$" "$work/$session.ended" || fail "$how at $place: the report is gone" ;;
    *) [ "$(grep -v '^\$ *$' "$work/$session.ended" | grep -c .)" = 0 ] ||
         fail "$how at $place: left on the terminal: $(cat "$work/$session.ended")" ;;
  esac
}

# F12 held down (a hundred of them typed ahead) in a directory that holds
# thousands of screenshots already, then Ctrl+C: the break comes first, the
# screenshots after it are dropped, and those made before it took the next
# free names.
f12_held() {
  local shots="$work/$session.shots"
  mkdir "$shots"
  (cd "$shots" && seq -f 'vgapoly-%04g.png' 1 9000 | xargs touch)
  start_session 90 30
  tm send-keys -t "$session" "cd $shots" Enter
  run_program "--display=terminal"
  go_to pass1
  tm send-keys -t "$session" $(printf 'F12 %.0s' {1..100})
  tm send-keys -t "$session" C-c
  gone_within_a_second || fail "F12 held: Ctrl+C: still running a second later"
  check_restored "F12 held, then Ctrl+C" 130
  [ -s "$shots/vgapoly-9001.png" ] || fail "F12 held: no screenshot after the 9000 there"
}

# The end of the program, after the last key: the closing text stays, and
# the prompt comes on the line after its last blank one.
normal_end() {
  start_session 90 30
  run_program "--display=terminal"
  go_to report2
  tm send-keys -t "$session" x
  gone_within_a_second || fail "the end: still running a second later"
  check_restored "the end" 0
  grep -v '^\$ *$' "$work/$session.ended" | grep . | head -1 | grep -q '^And there you have it!' ||
    fail "the end: the closing text does not open the screen"
  local last
  last=$(grep -n '^Until next time\.\.\.\.\.$' "$work/$session.ended" | cut -d: -f1)
  [ -n "$last" ] && sed -n "$((last + 1)),$((last + 2))p" "$work/$session.ended" | tr '\n' '|' | grep -q '^|\$ *|$' ||
    fail "the end: the closing text does not end with its blank line before the prompt"
}

# The reader of standard output goes away while the program waits at the
# opening text (its input still the terminal, in raw mode); and standard
# output closed before it starts.
stdout_closed() {
  start_session 90 30
  run_program "--display=none" "| head -c 200 >/dev/null"
  # Gone as soon as head is: the whole opening text is printed at once.
  until_ok 2 test -s "$work/$session.status" || fail "reader gone: still running"
  check_restored "reader gone" 141
  run_program "--display=none >&-"
  check_restored "standard output closed" 141
}

# The terminal closes under the program while it draws: gone within a
# second, quietly, by the hang-up or the failed writes. The pane's shell goes
# with it, so a wrapper outside its reach keeps the status.
terminal_closed() {
  start_session 90 30
  local f="$work/$session"
  tm send-keys -t "$session" "perl -e '\$SIG{HUP} = \"IGNORE\"; my \$pid = fork; if (!\$pid) { \$SIG{HUP} = \"DEFAULT\"; exec @ARGV; exit 127 } open my \$p, \">\", \"$f.pid\"; print \$p \$pid; close \$p; waitpid(\$pid, 0); open my \$s, \">\", \"$f.status\"; print \$s (\$? & 127 ? 128 + (\$? & 127) : \$? >> 8); close \$s' $bin --display=terminal 2>$f.err" Enter
  until_ok 10 test -s "$f.pid" || die "the program did not start"
  opening
  title
  drawing
  tm kill-pane -t "$session"
  if ! gone_within_a_second; then
    # Seen once in the asan build on two loaded cores, and not since: what
    # each of the program's threads is doing then, and what it said, so the
    # next time tells why.
    fail "terminal closed: still running a second later; its threads:
$(ps -L -o tid,stat,wchan:24,pcpu,comm -p "$(cat "$f.pid")" 2>&1)
its standard error: $(head -c 2000 "$f.err" 2>/dev/null)"
  fi
  until_ok 5 test -s "$f.status" || die "terminal closed: no exit status"
  case $(cat "$f.status") in
    129 | 141) ;;
    *) fail "terminal closed: exit status $(cat "$f.status"), expected 129 (hang-up) or 141 (terminal gone)" ;;
  esac
  [ -s "$f.err" ] && fail "terminal closed: something on standard error: $(head -5 "$f.err")"
}

# A front end that fails mid-run: the terminal comes back first, then one
# line says what went wrong, and the status is that of an abort.
front_end_fails() {  # front_end_fails throw|abort
  local how=$1
  start_session 90 30
  bin="env LD_PRELOAD=$shim VGAPOLY_TEST_FAULT=$how $bin" run_program "--display=terminal"
  # The fault comes with the first picture, at the first pass's title.
  opening
  tm send-keys -t "$session" x
  gone_within_a_second || fail "$how: still running a second later"
  check_restored "front end fails ($how)" 134
  # The screen was cleared before the run: all that is left is one line
  # from the program, the shell's word on how it ended, and the prompt.
  grep -v '^\$ *$' "$work/$session.ended" | grep -v '^Aborted' | grep . >"$work/$session.left"
  [ "$(wc -l <"$work/$session.left")" = 1 ] && grep -q '^vgapoly: fatal error: ' "$work/$session.left" ||
    fail "$how: not one line of report after the restore: $(cat "$work/$session.ended")"
}

scenarios=(
  "normal_end"
  "stop_at opening C-c 130"
  "stop_at pass1 C-c 130"
  "stop_at held1 C-c 130"
  "stop_at report1 C-c 130"
  "stop_at title2 C-c 130"
  "stop_at held2 C-c 130"
  "stop_at report2 C-c 130"
  "stop_at pass2 SIGINT 130"
  "stop_at pass1 SIGHUP 129"
  "stop_at report1 SIGTERM 143"
  "stdout_closed"
  "terminal_closed"
  "front_end_fails throw"
  "front_end_fails abort"
  "f12_held"
)
run_scenarios "${scenarios[@]}"

[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
