#!/bin/bash
# make run, make toolkit and make steps end quietly when the program ends on
# a break or on a signal sent to end it, and loudly on a fault or a failed
# build; and no make below the tree's says which directories it enters. The
# Makefile and scripts of the tree run in a folder of their own, where the
# commands they start are the binaries under test and cmake is a stand-in
# that succeeds or fails (the tree's own build is not touched).
#   make_targets.sh SOURCE_DIR VGAPOLY VGAPOLY_TOOLKIT VGAPOLY_STEPS
set -u
source_dir=$1 bin=$(realpath "$2") toolkit=$(realpath "$3") steps=$(realpath "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

tree=$work/tree
mkdir -p "$tree/build/release/app" "$work/stub"
cp "$source_dir/Makefile" "$tree/"
cp -r "$source_dir/scripts" "$tree/"
: >"$tree/build/release/CMakeCache.txt"
ln -s "$bin" "$tree/build/release/app/vgapoly"
ln -s "$toolkit" "$tree/build/release/app/vgapoly-toolkit"
ln -s "$steps" "$tree/build/release/app/vgapoly-steps"
cat >"$work/stub/cmake" <<'STUB'
#!/bin/sh
[ "${CMAKE_FAILS:-}" ] || exit 0
echo "[ 50%] Building CXX object app/CMakeFiles/vgapoly.dir/main.cpp.o"
echo "main.cpp:1:1: error: the stand-in's failure"
exit 2
STUB
chmod +x "$work/stub/cmake"
export PATH="$work/stub:$PATH"
# As a user runs it: not as a sub-make of a make around the tests (make test),
# whose level and job server it would inherit.
mk() { env -u MAKELEVEL -u MAKEFLAGS -u MFLAGS make --no-print-directory -C "$tree" "$@"; }

# A break in the keys piped in (Ctrl+C, byte 3) at the opening text: 130 from the program, nothing from make.
for target in run toolkit steps; do
  printf '\003' | mk "$target" ARGS=--display=none >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 0 ] || fail "make $target, a break: exit $status, expected 0"
  [ -s "$work/err" ] && fail "make $target, a break: said on standard error: $(cat "$work/err")"
  [ -s "$work/out" ] || fail "make $target: the program did not run"
done

# program_of MAKE_PID EXE: the pid of the program EXE that make started
# (among make's descendants: other tests may run the same binary), once
# there is one, within 10 s.
descendants() { local child; for child in $(pgrep -P "$1"); do echo "$child"; descendants "$child"; done; }
program_of() {
  local i pid
  for ((i = 0; i < 100; i++)); do
    for pid in $(descendants "$1"); do
      [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$2" ] && { echo "$pid"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# ended_by SIGNAL TARGET WANT LOUD: the program, waiting at its opening text
# for keys that never come, is sent SIGNAL; make ends with WANT, and says
# "Error" on standard error if LOUD.
mkfifo "$work/keys"
ended_by() {
  local signal=$1 target=$2 want=$3 loud=$4 make_pid pid status exe=$bin
  [ "$target" = toolkit ] && exe=$toolkit
  mk "$target" ARGS=--display=none <"$work/keys" >/dev/null 2>"$work/err" &
  make_pid=$!
  exec 3>"$work/keys"
  pid=$(program_of "$make_pid" "$exe") || { fail "make $target: no program started"; exec 3>&-; wait "$make_pid"; return; }
  sleep 0.2
  kill -"$signal" "$pid"
  wait "$make_pid"
  status=$?
  exec 3>&-
  [ "$status" -eq "$want" ] || fail "make $target, SIG$signal: exit $status, expected $want"
  if [ "$loud" = loud ]; then
    grep -q "^make: \*\*\* " "$work/err" || fail "make $target, SIG$signal: make said nothing: $(cat "$work/err")"
  else
    [ -s "$work/err" ] && fail "make $target, SIG$signal: said on standard error: $(cat "$work/err")"
  fi
}
ended_by TERM run 0 quiet
ended_by HUP toolkit 0 quiet
# A fault is a failure: make says so.
ended_by SEGV run 2 loud

# A make that the tree's make starts, as CMake's build does (cmake --build
# runs make, and it runs make again), says nothing of the directories it
# enters: as a user runs it, not with the flag mk gives.
mkdir "$tree/below"
printf 'all:\n\t@echo below\n' >"$tree/below/Makefile"
printf 'include Makefile\nprobe:\n\t@$(MAKE) -C below\n' >"$tree/probe.mk"
(cd "$tree" && env -u MAKELEVEL -u MAKEFLAGS -u MFLAGS make -f probe.mk probe) >"$work/out" 2>&1
grep -qx below "$work/out" || fail "the make below did not run: $(cat "$work/out")"
grep -q 'directory' "$work/out" && fail "a make below says where it goes: $(grep directory "$work/out")"

# A build that fails: make says so, with the build's log, and starts nothing.
CMAKE_FAILS=1 mk run ARGS=--display=none </dev/null >"$work/out" 2>"$work/err"
status=$?
[ "$status" -ne 0 ] || fail "make run, the build failing: exit 0"
grep -q 'the build failed' "$work/err" && grep -q "the stand-in's failure" "$work/err" && grep -q '^make: \*\*\* .* Error ' "$work/err" ||
  fail "make run, the build failing: not said: $(cat "$work/err")"
grep -q 'Take a look' "$work/out" && fail "make run, the build failing: the program ran"

[ "$failed" -eq 0 ] && echo PASS
exit "$failed"
