#!/bin/bash
# Usage errors say one line on standard error and exit 2; --help and
# --version exit 0, and the version is the project's.
#   usage.sh VGAPOLY VGAPOLY_TOOLKIT VERSION
set -u
bin=$1 toolkit=$2 version=$3
err=$(mktemp) out=$(mktemp)
trap 'rm -f "$err" "$out"' EXIT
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
