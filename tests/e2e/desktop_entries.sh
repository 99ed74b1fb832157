#!/bin/bash
# The desktop's menu entries, run as a menu runs them: the Exec line of
# vgapoly-steps' entry (packaging/desktop/, the command being the binary
# under test), with nothing on standard input (/dev/null), no terminal, on
# a bare Xvfb. The window must wait for its own keys: Escape goes to the
# closing text, the window keeps that final screen until a key, and the key
# ends the run with status 0. Without the entry's --keys-from-window the
# input's end would pass every pause at once, and the window would close by
# itself.
#   desktop_entries.sh SOURCE_DIR VGAPOLY_STEPS
set -u
source_dir=$(realpath "$1") bin=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_lib.sh"
show_on_failure err

start_xvfb DISPLAY || die "Xvfb did not start"
export DISPLAY

exec_line=$(sed -n 's/^Exec=//p' "$source_dir/packaging/desktop/vgapoly-steps.desktop")
[[ $exec_line == "vgapoly-steps "* ]] || die "the entry's Exec is '$exec_line'"
read -ra words <<<"${exec_line#vgapoly-steps }"
(cd "$work" && exec setsid "$bin" "${words[@]}" </dev/null >"$work/out" 2>"$work/err") &
program_pid=$!

title_is() { [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "$1" ]; }
wid=$(window_named '^vgapoly-steps: ') || die "no window appeared"
# The bounds are loose for a loaded, sanitized build: the run takes a
# second on an idle machine.
wait_for 100 title_is "vgapoly-steps: text mode" || die "the window does not show the opening text"
xdotool windowfocus --sync "$wid" 2>/dev/null || die "the window could not take the focus"
xdotool key Escape
wait_for 300 title_is "vgapoly-steps: finished, press a key to close" ||
  die "the window does not keep the final screen: '$(xdotool getwindowname "$wid" 2>/dev/null)'"
xdotool key x
ended_within 300 "$program_pid" || die "a key did not close the window"
program_pid=
[ "$status" -eq 0 ] || die "exit status $status"
grep -q "^That was the fill, step by step" "$work/out" || die "no closing text on standard output: $(tail -3 "$work/out")"
said "$work/err" | grep -q . && die "something on standard error"
echo PASS
