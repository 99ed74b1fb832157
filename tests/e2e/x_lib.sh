# Shared by the tests that need a display server: a work directory, virtual
# X servers of their own (Xvfb), a window manager, weston on one of them, a
# tmux pane for a standard input that is a terminal, and the cleanup that
# ends them all. Source it first, with bin= set where the pane runs the
# program; it sets the EXIT trap.
#
# A failure is said as "FAIL: ..." (with $where before it, when a script
# says where it is: a desktop, a run). fail notes it and goes on, die
# stops there and shows what the script asked to be shown and the logs of
# the servers that failed.
work=$(mktemp -d)
failed=0
where=
program_pid=         # the program a script has running now, if any: ended at exit
declare -A xvfb_pid  # each Xvfb's pid, by the name of the variable that holds its display
server_pids=()       # Xvfbs, window managers, weston: continued, then ended, at exit
exit_steps=()        # the script's own, run first at exit (at_exit)
failure_steps=()     # what die shows, in order (show_on_failure, at_failure)

# A desktop's Wayland must not take the window: these tests are about X
# unless they say otherwise, and set WAYLAND_DISPLAY themselves then.
unset WAYLAND_DISPLAY

# at_exit COMMAND: run at exit, before the program and the servers are
# ended; the words are read then, so `at_exit 'kill $other_pid'` ends the
# one running at the time, if any.
at_exit() { exit_steps+=("$*"); }
# at_failure COMMAND: run by die after the failure's line.
at_failure() { failure_steps+=("$*"); }
# show_on_failure FILE...: die shows each (a path below $work), under its name.
show_on_failure() {
  local file
  for file; do at_failure "show $(printf %q "$file")"; done
}
show() { echo "--- $1:"; cat "$work/$1" 2>/dev/null; }

x_lib_cleanup() {
  local step pid
  set +u
  for step in "${exit_steps[@]}"; do eval "$step"; done 2>/dev/null
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  # A server a test left stopped (SIGSTOP) takes SIGTERM only once continued.
  for pid in "${server_pids[@]}"; do kill -CONT "$pid"; kill "$pid"; done 2>/dev/null
  # KEEP=1 keeps the work directory, to look at what a run left.
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap x_lib_cleanup EXIT

fail() { echo "FAIL: ${where:+$where: }$*"; failed=1; }
die() {
  local step
  echo "FAIL: ${where:+$where: }$*"
  for step in "${failure_steps[@]}"; do eval "$step"; done
  exit 1
}

# wait_for TENTHS COMMAND...: until the command succeeds, for up to TENTHS
# tenths of a second.
wait_for() {
  local tenths=$1 i
  shift
  for ((i = 0; i < tenths; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}

# gone PID: the process has ended (and the shell has taken its status).
gone() { ! kill -0 "$1" 2>/dev/null; }

# ended_within TENTHS PID: waits up to TENTHS tenths of a second for the
# program to end (looking once more at the end); status then holds its
# exit status.
ended_within() {
  wait_for "$1" gone "$2" || gone "$2" || return 1
  wait "$2"
  status=$?
}

# start_xvfb VARIABLE...: an Xvfb for each, all starting at once, each
# picking a free display itself (-displayfd), so tests side by side never
# race for one; each VARIABLE is set to its display (":N") once its server
# takes connections, and xvfb_pid[VARIABLE] to its pid. Fails when one
# did not start, and die then shows what it said. The servers never reset:
# by default an X server starts afresh when its last client goes, and a
# program that connects meanwhile (the next run of a test, on a loaded
# machine) finds no server.
start_xvfb() {
  local name number fd ok=0
  local -a answers=()
  for name; do
    rm -f "$work/$name.displayfd"
    mkfifo "$work/$name.displayfd"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/$name.displayfd" \
      2>"$work/$name.xvfb.log" &
    xvfb_pid[$name]=$!
    server_pids+=($!)
    # Opened here, the pipe lets this server go on while the next starts.
    exec {fd}<"$work/$name.displayfd"
    answers+=("$fd")
  done
  for name; do
    fd=${answers[0]}
    answers=("${answers[@]:1}")
    # The server writes its display's number once it takes connections, and
    # a server that fails closes the pipe unwritten: the wait is no longer
    # than it needs to be. 20 s only tells one that never starts: it takes
    # a fifth of a second here, a few on a machine busy on every core.
    if read -r -t 20 -u "$fd" number && [ -n "$number" ]; then
      printf -v "$name" ':%s' "$number"
    else
      ok=1
      at_failure "show $name.xvfb.log"
    fi
    exec {fd}<&-
  done
  return "$ok"
}

# stop PID...: ends those servers (or programs) now, and waits for them.
stop() {
  local pid
  local -a kept=()
  for pid; do kill -CONT "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  for pid in "${server_pids[@]}"; do [[ " $* " == *" $pid "* ]] || kept+=("$pid"); done
  server_pids=("${kept[@]}")
}

# start_window_manager: openbox on $DISPLAY, once it has taken the desktop
# (it names itself on the root window); wm_pid is its pid.
start_window_manager() {
  openbox >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  server_pids+=($!)
  at_failure '[ -s "$work/openbox.log" ] && show openbox.log'
  wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}

# start_weston X_DISPLAY: weston on its X11 backend, in the X server
# X_DISPLAY, with the X server's keyboard and pointer for its seat, on a
# black desktop with no panel, so that a window's picture is all that is
# lit. start_headless_weston: weston on its headless backend, which has no
# seat at all. Either's socket, weston_socket, is in an XDG_RUNTIME_DIR of
# the test's own; die shows the end of its log.
weston_socket=vgapoly-e2e
start_weston() {
  printf '[shell]\nbackground-color=0xff000000\npanel-position=none\n' >"$work/weston.ini"
  DISPLAY=$1 run_weston --backend=x11-backend.so --use-pixman --config="$work/weston.ini" --width=1024 --height=768
}
start_headless_weston() { run_weston --backend=headless-backend.so; }
run_weston() {
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  weston "$@" --socket="$weston_socket" --idle-time=0 --debug >"$work/weston.log" 2>&1 &
  server_pids+=($!)
  at_failure 'echo "--- weston:"; tail -20 "$work/weston.log" 2>/dev/null'
  wait_for 100 test -S "$XDG_RUNTIME_DIR/$weston_socket"
}

# open_keys: the fifo $work/keys, which this script holds open for writing
# on descriptor 4 and writes only when it means to: a program reading it
# has an input that neither ends nor gives a key until then. Give the
# program 4>&- so that the input ends when the script closes it.
open_keys() {
  mkfifo "$work/keys"
  exec 4<>"$work/keys"
  at_exit 'exec 4>&-'
}

# tm ARGS...: tmux on a server of the test's own, so that a tmux you are
# running is never touched (to watch: tmux -L vgapoly-e2e-PID attach -r).
tm() { tmux -L "vgapoly-e2e-$$" -f /dev/null "$@"; }
# start_pane [COMMAND]: an 80 x 24 tmux pane (the session e2e) running
# COMMAND, or a shell.
start_pane() {
  at_exit 'tm kill-server'
  tm new-session -d -s e2e -x 80 -y 24 "$@"
}
# start_attended X_DISPLAY ARGS...: $bin ARGS... in a pane on that display,
# with a terminal for its standard input as a person's would be; in
# $work/attended, where its output goes to out and err and its exit status
# to status once it ends.
start_attended() {
  local display=$1
  shift
  mkdir "$work/attended"
  start_pane "cd $work/attended && DISPLAY=$display $(printf '%q ' "$bin" "$@")>out 2>err; echo \$? >status; sleep 60"
}

# window_named PATTERN: the id of the first shown window whose name matches
# the pattern, once there is one (10 s at most). SDL makes the window twice
# over before it shows it (as the renderer comes up), named from the start;
# on a loaded machine one of those that it then destroys was found, and the
# keys sent to it refused. xdotool gives up on an X error, which a window
# that goes away while it looks (a window manager's own, as the manager
# starts) makes, so it is asked again.
window_named() {
  local i wid
  for ((i = 0; i < 100; i++)); do
    wid=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    sleep 0.1
  done
  return 1
}

# said FILE: what a program said on standard error (FILE), but for its word
# that the display server is slow to answer. The program says it when its
# window has waited a second and a half on the server's answers; a loaded
# machine can keep an Xvfb from answering that long, and then the word is
# the right one, no stray output.
said() { grep -v '^[a-z-]*: still waiting for the display server .* to answer (Ctrl+C gives up)$' "$1"; }

# window_of PID TENTHS: the id of the last visible window of process PID,
# once there is one (TENTHS tenths of a second at most). As with
# window_named, xdotool gives up at any X error, so it is asked again; a
# single `search --sync` ends early, and empty, at the first one.
window_of() {
  local i wid
  for ((i = 0; i < $2; i++)); do
    wid=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | tail -1)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    sleep 0.1
  done
  return 1
}
