# Shared by the terminal tests: a tmux server of our own, a pane running a
# shell, and waiting for what the pane shows. Source it with bin= set.
# Everything works on the tmux session named by $session, e2e unless a
# script (or a subshell of it, for runs side by side) names another.
export LC_ALL=C.utf8
socket="vgapoly-e2e-$$"
session=e2e
work=$(mktemp -d)
tm() { tmux -L "$socket" -f /dev/null "$@"; }
frozen=  # the tmux server's pid while a test holds it stopped
cleanup() { [ -n "$frozen" ] && kill -CONT "$frozen"; tm kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

failed=0
fail() { echo "FAIL: $*"; failed=1; }
die() { echo "FAIL: $*"; echo "--- pane:"; tm capture-pane -p -t "$session" 2>/dev/null; exit 1; }

# A detached session WIDTH x HEIGHT with a plain shell in it, whose
# environment also holds any NAME=VALUE that follow.
start_session() {  # start_session WIDTH HEIGHT [NAME=VALUE...]
  local width=$1 height=$2
  shift 2
  tm new-session -d -s "$session" -x "$width" -y "$height" \
    "env PS1='$ ' TERM=tmux-256color $* bash --norc --noprofile"
  tm set-option -t "$session" window-size manual
  wait_for '^\$' 10 || die "no shell prompt"
}

pane() { tm capture-pane -p -t "$session" "$@"; }

# Waits up to SECONDS for the command that follows to succeed.
until_ok() {
  local seconds=$1 i
  shift
  for ((i = 0; i < seconds * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to SECONDS for a line of the pane to match the extended regex.
wait_for() {
  local pattern=$1 seconds=$2 i
  for ((i = 0; i < seconds * 10; i++)); do
    pane | grep -Eq -- "$pattern" && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to SECONDS for the line "exit=N" that a command line ending in
# echo "exit=$?" prints once the program has ended. The pane also shows that
# command line as it was typed, and a narrow pane may wrap it so that a line
# starts with exit=$?", which must not pass for the program's end.
wait_for_exit_line() { wait_for '^exit=[0-9]+$' "$1"; }

# Waits up to SECONDS for the pane to show a picture: cells of block
# symbols in colour, and none of the text that was there before.
block_cells() { pane | grep -oP '[\x{2580}-\x{259F}]' | wc -l; }
wait_for_picture() {
  local seconds=$1 i
  for ((i = 0; i < seconds * 10; i++)); do
    [ "$(block_cells)" -ge 20 ] && pane -e | grep -q $'\e\\[[0-9;]*[34]8;' && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to SECONDS for the picture to hold still: the same for a second,
# and not before NOT_BEFORE (a time in seconds since the epoch) when a pass
# may still be drawing.
wait_held() {
  local seconds=$1 not_before=${2:-0} last= now i same=0
  for ((i = 0; i < seconds * 4; i++)); do
    sleep 0.25
    now=$(pane -e)
    if [ "$now" = "$last" ]; then ((same++)); else same=0; fi
    last=$now
    [ "$same" -ge 4 ] && [ "$(date +%s)" -ge "$not_before" ] && return 0
  done
  return 1
}

# Runs the program from the pane's shell, on a cleared screen: a child shell
# records its pid and execs it with ARGUMENTS (a string, which may carry
# redirections), and the shell around it records the terminal's mode before
# and after and the exit status. TAIL, if given, is the rest of a pipeline
# after the program.
run_program() {  # run_program ARGUMENTS [TAIL]
  local f="$work/$session"
  rm -f "$f.pid" "$f.status" "$f.after"
  tm send-keys -t "$session" "clear; stty -a >$f.before; sh -c 'echo \$\$ >$f.pid; exec $bin $1' ${2:-}; \
echo \${PIPESTATUS[0]} >$f.status; stty -a >$f.after" Enter
  until_ok 10 test -s "$f.pid" || die "the program did not start"
}

# True once the program is gone, within a second.
gone_within_a_second() { local pid; pid=$(cat "$work/$session.pid"); until_ok 1 eval "! kill -0 $pid 2>/dev/null"; }

# After the program has ended: its exit status, and the terminal as it was
# before: the same mode (stty -a), the main screen, the cursor shown, no
# picture left, and the shell taking commands again with its text drawn
# plainly, no colour or attribute carried over. The pane as the program
# left it is kept in $work/$session.ended.
check_restored() {  # check_restored WHAT STATUS
  local what=$1 want=$2 f="$work/$session" n=$((RANDOM + 1000))
  until_ok 10 test -s "$f.after" || die "$what: the shell did not go on after the program"
  [ "$(cat "$f.status")" = "$want" ] || fail "$what: exit status $(cat "$f.status"), expected $want"
  cmp -s "$f.before" "$f.after" || fail "$what: terminal mode changed: $(diff "$f.before" "$f.after" | tr '\n' ' ')"
  [ "$(tm display -p -t "$session" '#{alternate_on}')" = 0 ] || fail "$what: still on the alternate screen"
  [ "$(tm display -p -t "$session" '#{cursor_flag}')" = 1 ] || fail "$what: cursor left hidden"
  [ "$(block_cells)" -eq 0 ] || fail "$what: picture cells left on the terminal"
  pane >"$f.ended"
  tm send-keys -t "$session" "echo ok-\$(($n * 1))" Enter
  wait_for "^ok-$n\$" 5 || { fail "$what: the shell does not take commands"; return; }
  pane -e | grep -q "^ok-$n\$" || fail "$what: the shell's text carries attributes: $(pane -e | grep "ok-$n" | cat -v)"
}

# Runs each SCENARIO (a command line) in a tmux session of its own, named
# s0, s1, ... in their order, side by side: all at once, or $batch at a
# time when it is set. Says "ok: SCENARIO" or "FAILED: SCENARIO" and what it
# said for each, and leaves failed=1 if any failed.
run_scenarios() {  # run_scenarios SCENARIO...
  local scenarios=("$@") count=$# first i
  local batch=${batch:-$count}
  for ((first = 0; first < count; first += batch)); do
    local pids=()
    for ((i = first; i < first + batch && i < count; i++)); do
      (session="s$i"; failed=0; ${scenarios[$i]}; exit "$failed") >"$work/s$i.log" 2>&1 &
      pids+=($!)
    done
    for ((i = first; i < first + batch && i < count; i++)); do
      if wait "${pids[$((i - first))]}"; then
        echo "ok: ${scenarios[$i]}"
      else
        failed=1
        echo "FAILED: ${scenarios[$i]}"
        sed 's/^/    /' "$work/s$i.log"
      fi
    done
  done
}
