#!/bin/bash
# The cost of showing the machine in a terminal: runs vgapoly twice side by
# side, once with --display=terminal in a tmux pane of its own (a key sent at
# each pause as soon as the pane shows it, and one during each pass, so the
# held picture does not wait) and once with --display=none, and prints each
# pass's count and the terminal's share of the none count. A shared machine
# moves single counts by tens of per cent, so it runs ROUNDS pairs (default
# 3) and judges the median share. Usage:
#   [ROUNDS=N] [SIZE=COLSxROWS] bench/terminal_vs_none.sh [path/to/vgapoly]
#   (default: the bench build; the pane is 160x50 unless SIZE says otherwise)
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/bench/app/vgapoly}")
size=${SIZE:-160x50}
export LC_ALL=C.utf8
socket="vgapoly-bench-$$"
work=$(mktemp -d)
none_pid=
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  [ -n "$none_pid" ] && kill "$none_pid" 2>/dev/null
  tm kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
. "$here/compare_lib.sh"

pane() { tm capture-pane -p -t bench "$@"; }
# Waits up to SECONDS for a line of the pane to match the extended regex.
wait_for() {
  local pattern=$1 seconds=$2 i
  for ((i = 0; i < seconds * 10; i++)); do
    pane | grep -Eq -- "$pattern" && return 0
    sleep 0.1
  done
  return 1
}
# Waits up to SECONDS for the pane to show a picture: cells of block symbols
# in colour.
wait_for_picture() {
  local seconds=$1 i
  for ((i = 0; i < seconds * 10; i++)); do
    [ "$(pane | grep -oP '[\x{2580}-\x{259F}]' | wc -l)" -ge 20 ] && pane -e | grep -q $'\e\\[[0-9;]*[34]8;' && return 0
    sleep 0.1
  done
  return 1
}
fail() {
  echo "terminal_vs_none: $*" >&2
  echo "--- pane:" >&2
  pane >&2
  [ -n "$none_pid" ] && kill "$none_pid" 2>/dev/null
  exit 1
}

round() {
  tm new-session -d -s bench -x "${size%x*}" -y "${size#*x}" \
    "env PS1='$ ' TERM=tmux-256color COLORTERM=truecolor bash --norc --noprofile"
  tm set-option -t bench window-size manual
  wait_for '^\$' 10 || fail "no shell prompt"
  tm send-keys -t bench "$bin --display=terminal; echo \"exit=\$?\"" Enter
  "$bin" --display=none </dev/null >"$work/none.out" &
  none_pid=$!

  local terminal=() pass
  wait_for '^Take a look\.\.\.\.\.$' 10 || fail "no opening text"
  for pass in 1 2; do
    tm send-keys -t bench x
    wait_for_picture 10 || fail "pass $pass: no title picture"
    tm send-keys -t bench x
    sleep 5
    tm send-keys -t bench x  # waits in the type-ahead for the held picture
    wait_for "^That's [0-9]+ polygons in 10 seconds" 20 || fail "pass $pass: no report"
    terminal+=("$(pane | sed -n "s/^That's \([0-9][0-9]*\) polygons in 10 seconds.*/\1/p" | head -1)")
  done
  tm send-keys -t bench x
  wait_for '^exit=' 10 || fail "the program did not end"
  wait "$none_pid"
  none_pid=
  tm kill-server

  local none1 none2
  read -r none1 none2 <<<"$(counts "$work/none.out")"
  share_of_none terminal "${terminal[0]}" "${terminal[1]}" "$none1" "$none2"
}

judge_rounds "in the terminal"
