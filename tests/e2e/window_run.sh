#!/bin/bash
# The window under a virtual X server, driven as a person would with keys
# sent to it: its shape and title, F12 at pass 1's title giving the same
# picture as --capture at that key wait and saying so in the title bar for
# a few seconds, the picture kept in the 4:3 shape
# and centred when the window is resized, and closing the window ending the
# program at once with status 0 and nothing stray on standard error. Those
# runs get their keys from the window alone: standard input is a pipe that
# stays open and silent. Meanwhile, on a display of its own, a run with
# standard input at its end goes through the whole program unattended.
set -u
bin=$(realpath "$1") pngdump=$(realpath "$2") xclose=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/transcript_lib.sh"
. "$here/x_lib.sh"
alone_pid=
at_exit 'kill $alone_pid'
show_on_failure err
out=$work/out err=$work/err cap=$work/cap
# The programs read a fifo that neither ends nor gives a key.
open_keys

start_xvfb display alone_display || die "an Xvfb did not start"

# Its status is taken by a shell of its own the moment it ends, and kept in
# a file: this script waits for it only at its end, a minute later, by
# which time a busy machine may have given its pid to one of this shell's
# later children, and bash then forgets the status it kept for that pid.
mkdir "$work/alone"
(
  cd "$work/alone" || exit
  DISPLAY=$alone_display "$bin" --display=window </dev/null >"$work/alone.out" 2>"$work/alone.err" 4>&- &
  echo $! >"$work/alone.pid"
  wait $!
  echo $? >"$work/alone.status"
) &
wait_for 50 test -s "$work/alone.pid" || die "the unattended run did not start"
alone_pid=$(cat "$work/alone.pid")

export DISPLAY=$display
cd "$work" || die "no work directory"
"$bin" --display=window --capture "$cap" <"$work/keys" >"$out" 2>"$err" 4>&- &
program_pid=$!
wid=$(window_named '^vgapoly: ')
[ -n "$wid" ] || die "no window appeared"

name() { xdotool getwindowname "$wid"; }
title_is() { [ "$(name)" = "$1" ]; }
[ "$(name)" = "vgapoly: text mode" ] || die "title '$(name)' at the opening screen"
size=$(xwininfo -id "$wid" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
read -r width height <<<"$size"
[ "$width" -eq 960 ] && [ "$height" -eq 720 ] || die "window is $width x $height, expected 960 x 720 (3 x 320 x 240)"

# The opening screen's text lies inside the 4:3 picture. The window can be
# mapped before its first frame is drawn, so the grab is tried until it shows.
opening_at_left() {
  xwd -id "$wid" -silent >"$work/opening.xwd" && "$pngdump" --xwd "$work/opening.xwd" | grep -q '^960x720 lit 0 '
}
wait_for 50 opening_at_left || die "the opening text is not at the left edge"

xdotool key --window "$wid" space
wait_for 50 title_is "vgapoly: mode 13h" || die "title '$(name)' at pass 1's title"
wait_for 50 test -s "$cap/02.png" || die "no capture of pass 1's title"
# The program waits for a key with the title drawn. The window may still be
# a refresh behind; F12 makes it catch up before it saves.
xdotool key --window "$wid" F12
wait_for 50 grep -q '^vgapoly: screenshot saved to vgapoly-0001.png$' "$err" || die "F12 saved no screenshot"
shot=$("$pngdump" vgapoly-0001.png)
[ "${shot%% *}" = "320x200" ] || die "screenshot is $shot"
[ "$shot" = "$("$pngdump" "$cap/02.png")" ] || die "screenshot differs from the capture: $shot"
wait_for 20 title_is "vgapoly: screenshot saved to vgapoly-0001.png" || die "title '$(name)' after F12"

# What the window shows: its size and the box around every lit pixel.
dims=none x= y= w= h=
lit() { xwd -id "$wid" -silent >"$work/shown.xwd" && read -r dims _ x y w h <<<"$("$pngdump" --xwd "$work/shown.xwd")"; }

# Pass 1 draws for ten seconds; its held picture covers nearly all the frame
# once the window has shown the last of it.
held() {
  lit && [ "$x" -le 3 ] && [ "$y" -le 4 ] && [ "$w" -ge 950 ] && [ "$w" -le 960 ] && [ "$h" -ge 710 ] &&
    [ "$h" -le 720 ]
}
xdotool key --window "$wid" space
wait_for 200 test -s "$cap/03.png" || die "pass 1 never ended"
wait_for 50 held || die "held picture lit at $x $y $w x $h in the 960 x 720 window"
title_is "vgapoly: mode 13h" || die "title '$(name)' ten seconds after F12"

# A wide window: the picture stays 4:3, at 2 x (640 x 480), centred with bars.
wide() {
  lit && [ "$dims" = "1200x700" ] && [ "$x" -ge 280 ] && [ "$y" -ge 110 ] && [ $((x + w)) -le 920 ] &&
    [ $((y + h)) -le 590 ] && [ "$w" -ge 630 ] && [ "$h" -ge 470 ]
}
xdotool windowmove "$wid" 0 0 windowsize "$wid" 1200 700
wait_for 50 wide || die "$dims window, picture lit at $x $y $w x $h, expected inside 640 x 480 at (280, 110)"

# Closing the window is a break that ends the program at once.
"$xclose" "$wid"
ended_within 30 "$program_pid" || die "the program outlived its window"
program_pid=
[ "$status" -eq 0 ] || die "exit status $status after closing the window, expected 0"
[ "$(said "$err")" = "vgapoly: screenshot saved to vgapoly-0001.png" ] || die "stray output on standard error"
grep -q '^Original line routine\.\.\.\.$' "$out" || die "the console text did not reach standard output"
grep -q '^Take a look\.\.\.\.\.$' "$out" || die "the opening text did not reach standard output"

# Ctrl+C and Ctrl+Break in the window are a break at the opening screen's key wait.
# They are typed through the server's own input (XTEST) into the focused
# window, as a keyboard's are, and xdotool must have typed the whole chord,
# releases too. With `key --window` xdotool types through XTEST as well when
# the window has the focus, but gives up at the BadWindow of a window the
# break has closed, with the chord's keys still held down in the server: the
# next program's window then takes their repeats as keys typed, and goes on
# past its opening screen before its own break comes.
shown() { wid=$(xdotool search --onlyvisible --name '^vgapoly: ' 2>/dev/null | head -1); [ -n "$wid" ]; }
for keys in ctrl+c ctrl+Pause; do
  : >"$err"
  "$bin" --display=window <"$work/keys" >"$out" 2>"$err" 4>&- &
  program_pid=$!
  wid=
  wait_for 100 shown || die "$keys: no window appeared"
  wait_for 50 grep -q 'Take a look' "$out" || die "$keys: the opening text never came"
  xdotool windowfocus --sync "$wid" 2>/dev/null || die "$keys: the window could not take the focus"
  xdotool key "$keys" || die "$keys: xdotool could not type the whole chord"
  wait "$program_pid"
  status=$?
  program_pid=
  [ "$status" -eq 130 ] || die "$keys: exit status $status, expected 130"
  said "$err" | grep -q . && die "$keys: stray output on standard error"
  grep -q 'Original line routine' "$out" && die "$keys: the program went on past the break"
done

# The unattended run: to the end, the whole transcript, nothing else.
wait_for 600 test -s "$work/alone.status" || die "with standard input at its end the window's run did not end"
alone_pid=
status=$(cat "$work/alone.status")
[ "$status" -eq 0 ] || die "unattended: exit status $status, expected 0"
said "$work/alone.err" | grep -q . && { cat "$work/alone.err"; die "unattended: something on standard error"; }
check_transcript "$work/alone.out" || die "unattended: not the whole transcript on standard output"
echo "PASS: unattended counts ${counts[*]}"
