# Shared by the window tests: waiting for a condition, and virtual X servers
# of their own. Source it; it sets no traps and defines no fail.

# wait_for TENTHS COMMAND...: until the command succeeds, for up to TENTHS
# tenths of a second.
wait_for() {
  local tenths=$1 i
  shift
  for ((i = 0; i < tenths; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}

# start_xvfb FILE: starts an Xvfb in the background that picks a free display
# itself and writes its number to FILE, so tests side by side never race for
# one. $! is its pid afterwards. It never resets: by default an X server
# starts afresh when its last client goes, and a program that connects
# meanwhile (the next run of a test, on a loaded machine) finds no server.
start_xvfb() { Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$1" 2>/dev/null & }

# display_in FILE: the display (":N") that FILE names, once its server is up.
display_in() { wait_for 100 test -s "$1" && echo ":$(head -1 "$1")"; }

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
