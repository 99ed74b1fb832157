#!/usr/bin/env bash
# The tests of both builds, side by side (make test, once the Release build is
# built): the Release build's tests run while the asan build compiles, and the
# asan build's tests follow as soon as it is built.
#
# Most of the tests' time is the program's timed passes, which take their ten
# seconds however busy the cores are, so the compiler beside them costs them
# little; the tests are written to hold beside a busy loop per core, which is
# what the compiler is to them. Each line of output names its build. Both
# builds' tests run whatever the other's say, and the result is theirs together.
# Usage: scripts/test-both.sh   (JOBS: the compiler's jobs; TEST_JOBS: each build's tests side by side)
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
test_jobs=${TEST_JOBS:-4}
mkdir -p build

# lane NAME COMMAND...: runs the command with each of its lines marked with
# NAME, and ends with its status.
lane() {
  local name=$1
  shift
  "$@" 2>&1 | sed -u "s/^/$name | /"
  return "${PIPESTATUS[0]}"
}

release_tests() {
  ctest --preset release -j "$test_jobs"
}

# The asan build says a line when it starts and one when it ends; its whole
# log (build/asan.log) only when it fails.
asan_build_and_tests() {
  local log=build/asan.log
  echo "building the asan build (its log in $log) ..."
  if ! { cmake --preset asan && cmake --build --preset asan -j "$jobs"; } >"$log" 2>&1; then
    cat "$log"
    echo "the asan build failed to build"
    return 1
  fi
  echo "built; its tests start"
  ctest --preset asan -j "$test_jobs"
}

lane "release" release_tests &
release_pid=$!
lane "asan   " asan_build_and_tests &
asan_pid=$!
wait "$release_pid"
release=$?
wait "$asan_pid"
asan=$?

word() { [ "$1" = 0 ] && echo passed || echo FAILED; }
echo "make test: the Release build's tests $(word "$release"), the asan build's $(word "$asan")"
[ "$release" = 0 ] && [ "$asan" = 0 ]
