#!/bin/bash
# The window on Wayland: SDL on its Wayland driver, shown by weston (its X11
# backend, in a virtual X server; its headless one has no seat, which this
# SDL does not survive). The program is driven through standard input, a
# pipe: at the picture pass 1 leaves held, weston's screenshot shows the
# captured frame in its colours and its 4:3 shape; then the input ends, the
# run goes on unattended to its end with the whole transcript and status 0,
# and nothing on standard error: no word of libdecor's, which has no plugin
# here to draw decorations with. Skipped when weston is not installed.
set -u
bin=$(realpath "$1") picture_match=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_lib.sh"
. "$here/transcript_lib.sh"
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 0; }
show_on_failure err

start_xvfb x_display || die "Xvfb did not start"
start_weston "$x_display" || die "weston did not start"

open_keys
mkdir "$work/run" "$work/shots"
(cd "$work/run" && exec env -u DISPLAY WAYLAND_DISPLAY=$weston_socket SDL_VIDEODRIVER=wayland \
   "$bin" --display=window --capture "$work/cap" \
   <"$work/keys" >"$work/out" 2>"$work/err" 4>&-) &
program_pid=$!
wait_for 100 test -s "$work/cap/01.png" || die "the window did not reach the opening screen"
printf '  ' >&4
wait_for 200 test -s "$work/cap/03.png" || die "pass 1 did not end"

verdict=
shown_right() {
  rm -f "$work/shots"/*.png
  (cd "$work/shots" && WAYLAND_DISPLAY=$weston_socket weston-screenshooter >/dev/null 2>&1)
  local shot
  shot=$(ls "$work/shots"/*.png 2>/dev/null | head -1)
  [ -n "$shot" ] || return 1
  verdict=$("$picture_match" "$shot" "$work/cap/03.png") || return 1
  read -r _ _ _ _ _ _ shape _ _ _ close <<<"$verdict"
  awk -v s="$shape" -v c="$close" 'BEGIN { exit !(s > 1.31 && s < 1.36 && c >= 0.95) }'
}
wait_for 50 shown_right || die "weston's screenshot is not the frame: ${verdict:-no screenshot}"
echo "weston: $verdict"

exec 4>&-
ended_within 300 "$program_pid" || die "the run did not end once its input had"
program_pid=
[ "$status" -eq 0 ] || die "exit status $status"
check_transcript "$work/out" || die "not the transcript"
said "$work/err" | grep -q . && die "something on standard error"
echo "PASS: the window on Wayland (counts ${counts[*]})"
