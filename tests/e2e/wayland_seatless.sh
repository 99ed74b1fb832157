#!/bin/bash
# The window on a Wayland compositor with no seat, no keyboard and no
# pointer (weston's headless backend), which this SDL cannot start on: with
# --display=window the program says why, in one line, with status 2; with
# --display=auto it goes on without the window, as it does when no display
# server can be reached: the opening text on standard output (a file), and
# Ctrl+C in the keys piped in ends it as a break (130). Nothing crashes, and
# nothing else is said. Skipped when weston is not installed.
#   wayland_seatless.sh VGAPOLY
set -u
bin=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_lib.sh"
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 0; }
show_on_failure err out

start_headless_weston || die "weston did not start"
unset DISPLAY
export WAYLAND_DISPLAY=$weston_socket

where="--display=window"
"$bin" --display=window </dev/null >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "exit status $status, expected 2"
expected="vgapoly: cannot use --display=window: no display server reachable (WAYLAND_DISPLAY=$weston_socket: the compositor offers no seat, so no keyboard or pointer, which SDL needs)"
[ "$(cat "$work/err")" = "$expected" ] || fail "standard error: $(cat "$work/err")"

where="--display=auto"
open_keys
"$bin" <"$work/keys" >"$work/out" 2>"$work/err" 4>&- &
program_pid=$!
wait_for 100 grep -q '^Take a look\.\.\.\.\.$' "$work/out" || die "no opening text"
printf '\003' >&4
ended_within 50 "$program_pid" || die "Ctrl+C did not end the run"
program_pid=
[ "$status" -eq 130 ] || fail "exit status $status, expected 130"
[ -s "$work/err" ] && fail "standard error: $(cat "$work/err")"

[ "$failed" -eq 0 ] && echo "PASS: no seat, no window, no crash"
exit "$failed"
