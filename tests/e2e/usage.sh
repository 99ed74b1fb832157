#!/bin/bash
# Usage errors say one line on standard error and exit 2; --help and
# --version exit 0, and the version is the project's. Standard output that
# cannot be written (but for a reader gone, which is broken_pipe.sh's) says
# what failed in one line and exits 1.
#   usage.sh VGAPOLY VGAPOLY_TOOLKIT VERSION
set -u
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
bin=$(absolute "$1") toolkit=$(absolute "$2") version=$3
err=$(mktemp) out=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$err" "$out" "$work"' EXIT
failed=0

expect() {  # expect STATUS DESCRIPTION -- COMMAND...
  local want=$1 what=$2; shift 3
  "$@" >"$out" 2>"$err" </dev/null
  local got=$?
  if [ "$got" -ne "$want" ]; then echo "FAIL: $what: exit $got, expected $want"; failed=1; fi
}

one_error_line() {
  local what=$1
  if [ "$(wc -l <"$err")" -ne 1 ] || ! grep -q '^vgapoly: ' "$err"; then
    echo "FAIL: $what: expected one 'vgapoly: ...' line on stderr, got:"; cat "$err"; failed=1
  fi
  if [ -s "$out" ]; then echo "FAIL: $what: wrote to stdout"; failed=1; fi
}

expect 2 "unknown option" -- "$bin" --frobnicate
one_error_line "unknown option"
expect 2 "unknown display" -- "$bin" --display=teletype
one_error_line "unknown display"
expect 2 "--capture without a directory" -- "$bin" --capture
one_error_line "--capture without a directory"
expect 2 "--scale out of range" -- "$bin" --scale=0
one_error_line "--scale out of range"
# No terminal: standard input from /dev/null, output to a file.
expect 2 "--display=terminal without a terminal" -- "$bin" --display=terminal
one_error_line "--display=terminal without a terminal"

# An option where --capture's directory should be is not taken for one;
# and a display that cannot start leaves no capture directory behind.
(cd "$work" && expect 2 "--capture followed by an option" -- "$bin" --capture --display=none)
one_error_line "--capture followed by an option"
[ -e "$work/--display=none" ] && { echo "FAIL: --capture made a directory named after an option"; failed=1; }
expect 2 "--capture with a display that cannot start" -- "$bin" --display=terminal --capture "$work/shots"
one_error_line "--capture with a display that cannot start"
[ -e "$work/shots" ] && { echo "FAIL: a run that could not start made its capture directory"; failed=1; }

# Standard output that cannot take the text: WHAT, then the command's reason.
#   output_fails WHAT REASON -- COMMAND...
output_fails() {
  local what=$1 reason=$2; shift 3
  "$@" 2>"$err" </dev/null
  local got=$?
  [ "$got" -eq 1 ] || { echo "FAIL: $what: exit $got, expected 1"; failed=1; }
  [ "$(cat "$err")" = "vgapoly: cannot write standard output: $reason" ] ||
    { echo "FAIL: $what: expected one line saying '$reason', got:"; cat "$err"; failed=1; }
}
output_fails "the transcript to /dev/full" "No space left on device" -- sh -c "exec '$bin' --display=none >/dev/full"
output_fails "--help to /dev/full" "No space left on device" -- sh -c "exec '$bin' --help >/dev/full"
output_fails "--version to /dev/full" "No space left on device" -- sh -c "exec '$bin' --version >/dev/full"
# Past a file size limit (1 kB here), where the write fails with SIGXFSZ held back.
output_fails "--help past a file size limit" "File too large" -- \
  bash -c "ulimit -f 1; exec '$bin' --help >'$work/help'"

# No display server to reach: the window cannot open, and says so.
expect 2 "--display=window without a display" -- env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --display=window
one_error_line "--display=window without a display"

expect 0 "--help" -- "$bin" --help
for word in --display=auto --display=window --display=terminal --display=none --capture --help F12 Ctrl+C; do
  grep -q -- "$word" "$out" || { echo "FAIL: --help does not mention $word"; failed=1; }
done
grep -qi "DOS program" "$out" || { echo "FAIL: --help does not say what no options do"; failed=1; }

for command in "$bin" "$toolkit"; do
  expect 0 "--version" -- "$command" --version
  want="$(basename "$command") $version"
  [ "$(cat "$out")" = "$want" ] || { echo "FAIL: --version says '$(cat "$out")', expected '$want'"; failed=1; }
  [ -s "$err" ] && { echo "FAIL: --version wrote to stderr"; failed=1; }
done
# Neither can be lost unseen: a full standard output is a failure.
for word in --version --help; do
  "$bin" "$word" >/dev/full 2>/dev/null
  status=$?
  [ "$status" -eq 1 ] || { echo "FAIL: $word into a full disk: exit $status, expected 1"; failed=1; }
done

[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
