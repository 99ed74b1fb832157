#!/bin/bash
# What the commands say when they are given what they cannot take, or
# cannot do what they were asked: words the user typed come back with their
# control characters escaped, a word that is no option is refused, a closed
# standard output is said, two runs into one capture directory are not let
# mix, and a memory limit too low to start is named as such. None of it
# runs the program's passes, so each check is over in moments.
#   messages.sh VGAPOLY VGAPOLY_TOOLKIT [sanitized]
set -u
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
bin=$(absolute "$1") toolkit=$(absolute "$2") sanitized=${3:-}
work=$(mktemp -d)
first_pid=
trap '[ -n "$first_pid" ] && kill "$first_pid" 2>/dev/null; rm -rf "$work"' EXIT
err=$work/err out=$work/out
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# run STATUS WHAT COMMAND...: the command, its standard error in $err, its
# status held to STATUS; standard input from /dev/null.
run() {
  local want=$1 what=$2; shift 2
  "$@" >"$out" 2>"$err" </dev/null
  local got=$?
  [ "$got" -eq "$want" ] || fail "$what: exit $got, expected $want; stderr: $(cat -v "$err")"
}
# says WHAT TEXT: standard error is one line, "vgapoly: " and TEXT, with no
# control character in it.
says() {
  local what=$1 text=$2
  [ "$(wc -l <"$err")" -eq 1 ] && [ "$(cat "$err")" = "${3:-vgapoly}: $text" ] ||
    fail "$what: expected '${3:-vgapoly}: $text', got: $(cat -v "$err")"
  LC_ALL=C grep -q $'[\x01-\x1f\x7f]' "$err" && fail "$what: a control character reached standard error: $(cat -v "$err")"
}

# Escapes in a value, in an option, in a directory.
run 2 "escapes in --display" "$bin" $'--display=\e]0;PWNED\a\e[2J'
grep -qF "vgapoly: unknown display '\\e]0;PWNED\\a\\e[2J' (auto, " "$err" || fail "escapes in --display: $(cat -v "$err")"
LC_ALL=C grep -q $'[\x01-\x1f\x7f]' "$err" && fail "escapes in --display: a control character reached standard error"
run 2 "escapes in an option" "$bin" $'--\e[2J\x9b'
says "escapes in an option" "unknown option '--\\e[2J\\x9b' (try --help)"
: >"$work/file"
run 2 "escapes in --capture" "$bin" --display=none --capture "$work/file/"$'\e[31m'
says "escapes in --capture" "cannot create capture directory $work/file/\\e[31m: Not a directory"
# SDL, failing to start, leaves what the libraries it loaded (libdbus)
# allocated, where the sanitizers' leak check cannot tell it from ours; the
# window's runs go without it (tests/e2e/CMakeLists.txt says more).
window_env=()
[ -n "$sanitized" ] && window_env=(ASAN_OPTIONS=detect_leaks=0)
if "$bin" --help | grep -q -- '--display=window'; then
  run 2 "escapes in DISPLAY" env -u WAYLAND_DISPLAY "${window_env[@]}" DISPLAY=$'\e]0;PWNED\a' "$bin" --display=window
  grep -qF 'DISPLAY=\e]0;PWNED\a' "$err" || fail "escapes in DISPLAY: not shown escaped: $(cat -v "$err")"
  LC_ALL=C grep -q $'[\x01-\x1f\x7f]' "$err" && fail "escapes in DISPLAY: a control character reached standard error"
  # A Wayland socket by name, with no XDG_RUNTIME_DIR to find it in: one line
  # of ours, not libwayland's own unprefixed complaint.
  run 2 "Wayland without XDG_RUNTIME_DIR" env -u DISPLAY -u XDG_RUNTIME_DIR "${window_env[@]}" WAYLAND_DISPLAY=wayland-0 \
    "$bin" --display=window
  says "Wayland without XDG_RUNTIME_DIR" "cannot use --display=window: no display server reachable (WAYLAND_DISPLAY=wayland-0: XDG_RUNTIME_DIR is not set or not a directory, so its socket cannot be found)"
fi

# Words that are no options, for both commands: refused before anything runs.
for command in "$bin" "$toolkit"; do
  name=$(basename "$command")
  for word in extra - ./file; do
    run 2 "$name $word" "$command" --display=none "$word"
    says "$name $word" "unexpected argument '$word': only options are taken (try --help)" "$name"
    [ -s "$out" ] && fail "$name $word: the program ran"
  done
  run 2 "$name -- extra" "$command" -- extra
  says "$name -- extra" "unexpected argument 'extra': only options are taken (try --help)" "$name"
done

# Standard output closed: still SIGPIPE's status, now with a word.
"$bin" --display=none </dev/null >&- 2>"$err"
status=$?
[ "$status" -eq 141 ] || fail "standard output closed: exit $status, expected 141"
says "standard output closed" "cannot write standard output: it is closed, so the program's text has nowhere to go"
run 2 "--display=terminal, standard output closed" sh -c 'exec "$0" --display=terminal >&-' "$bin"
says "--display=terminal, standard output closed" "cannot use --display=terminal: standard output is closed"
"$bin" --version >&- 2>"$err"
status=$?
[ "$status" -eq 141 ] || fail "--version, standard output closed: exit $status, expected 141"
says "--version, standard output closed" "cannot write standard output: it is closed, so the program's text has nowhere to go"

# Two runs into one capture directory: the first waits at the opening text
# (its keys a pipe that stays open, and gives none), the second is refused
# and leaves the first's captures as they were.
shots=$work/shots
mkfifo "$work/keys"
"$bin" --display=none --capture "$shots" <"$work/keys" >/dev/null 2>"$work/first.err" &
first_pid=$!
exec 3>"$work/keys"
for ((i = 0; i < 100; i++)); do [ -s "$shots/01.png" ] && break; sleep 0.1; done
[ -s "$shots/01.png" ] || fail "the first run left no capture of the opening text in 10 s"
before=$(ls -l --time-style=+%s.%N "$shots")
run 2 "a second run into the directory" "$bin" --display=none --capture "$shots"
says "a second run into the directory" \
  "capture directory $shots is in use by another run now: name another directory, or wait for that run to end"
[ "$(ls -l --time-style=+%s.%N "$shots")" = "$before" ] || fail "the second run changed the first's captures"
run 2 "the toolkit into the directory" "$toolkit" --display=none --capture "$shots"
grep -q 'is in use by another run now' "$err" || fail "the toolkit was not refused: $(cat "$err")"
kill -TERM "$first_pid"
wait "$first_pid"
status=$?
first_pid=
exec 3>&-
[ "$status" -eq 143 ] || fail "the first run: exit $status after SIGTERM, expected 143"

# Too little memory to start a thread: said as that, not as the bare words
# of the error. (The sanitizers reserve far more address space than this
# limit, so the check means something only in the plain build.)
if [ -z "$sanitized" ]; then
  # (The shell's own word on the abort that follows is not the program's.)
  { (ulimit -v 30000; exec "$bin" --display=none) </dev/null >/dev/null 2>"$err"; } 2>/dev/null
  status=$?
  grep -q '^vgapoly: fatal error: cannot start a thread: out of memory or of processes' "$err" ||
    grep -q '^vgapoly: fatal error: out of memory' "$err" ||
    fail "ulimit -v 30000: exit $status, and not said what was missing: $(cat "$err")"
fi

[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
