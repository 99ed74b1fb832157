#!/bin/bash
# The window on Wayland: SDL on its Wayland driver, shown by weston (its X11
# backend, in a virtual X server; its headless one has no seat, which this
# SDL does not survive). The program is driven through standard input, a
# pipe: at the picture pass 1 leaves held, weston's screenshot shows the
# captured frame in its colours and its 4:3 shape; then the input ends, the
# run goes on unattended to its end with the whole transcript and status 0.
# Skipped when weston is not installed.
set -u
bin=$(realpath "$1") picture_match=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_lib.sh"
. "$here/transcript_lib.sh"
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 0; }
work=$(mktemp -d)
xvfb_pid= weston_pid= program_pid=
cleanup() {
  exec 4>&-
  for pid in $program_pid $weston_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- stderr:"; cat "$work/err" 2>/dev/null
  echo "--- weston:"; tail -20 "$work/weston.log" 2>/dev/null
  exit 1
}

start_xvfb "$work/display"
xvfb_pid=$!
x_display=$(display_in "$work/display") || fail "Xvfb did not start"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A black desktop with no panel, so that the picture is all that is lit.
printf '[shell]\nbackground-color=0xff000000\npanel-position=none\n' >"$work/weston.ini"
DISPLAY=$x_display weston --backend=x11-backend.so --use-pixman --config="$work/weston.ini" \
  --socket=vgapoly-e2e --width=1024 --height=768 --idle-time=0 --debug >"$work/weston.log" 2>&1 &
weston_pid=$!
wait_for 100 test -S "$XDG_RUNTIME_DIR/vgapoly-e2e" || fail "weston did not start"

mkfifo "$work/keys"
exec 4<>"$work/keys"
mkdir "$work/run" "$work/shots"
(cd "$work/run" && exec env -u DISPLAY WAYLAND_DISPLAY=vgapoly-e2e SDL_VIDEODRIVER=wayland \
   SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR=0 "$bin" --display=window --capture "$work/cap" \
   <"$work/keys" >"$work/out" 2>"$work/err" 4>&-) &
program_pid=$!
wait_for 100 test -s "$work/cap/01.png" || fail "the window did not reach the opening screen"
printf '  ' >&4
wait_for 200 test -s "$work/cap/03.png" || fail "pass 1 did not end"

verdict=
shown_right() {
  rm -f "$work/shots"/*.png
  (cd "$work/shots" && WAYLAND_DISPLAY=vgapoly-e2e weston-screenshooter >/dev/null 2>&1)
  local shot
  shot=$(ls "$work/shots"/*.png 2>/dev/null | head -1)
  [ -n "$shot" ] || return 1
  verdict=$("$picture_match" "$shot" "$work/cap/03.png") || return 1
  read -r _ _ _ _ _ _ shape _ _ _ close <<<"$verdict"
  awk -v s="$shape" -v c="$close" 'BEGIN { exit !(s > 1.31 && s < 1.36 && c >= 0.95) }'
}
wait_for 50 shown_right || fail "weston's screenshot is not the frame: ${verdict:-no screenshot}"
echo "weston: $verdict"

exec 4>&-
wait_for 300 sh -c "! kill -0 $program_pid 2>/dev/null" || fail "the run did not end once its input had"
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 0 ] || fail "exit status $status"
check_transcript "$work/out" || fail "not the transcript"
[ -s "$work/err" ] && fail "something on standard error"
echo "PASS: the window on Wayland (counts ${counts[*]})"
