#!/bin/bash
# The snapshot slot's unit tests under ThreadSanitizer: the slot and its
# tests alone, built with clang into a folder of their own (default
# build/tsan-slot), then run REPEAT times (default 20). Any race report
# fails the run. Usage:
#   [REPEAT=N] tests/pc/snapshot_slot_tsan.sh [build folder]
set -eu
source=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$source/build/tsan-slot}
mkdir -p "$out"
clang++ -std=c++20 -g -O1 -fsanitize=thread -Wall -Wextra -Werror -I"$source" \
  "$source/pc/snapshot_slot.cpp" "$source/tests/pc/snapshot_slot_test.cpp" \
  -lgtest -lgtest_main -pthread -o "$out/snapshot_slot_tsan"
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" "$out/snapshot_slot_tsan" --gtest_repeat="${REPEAT:-20}" --gtest_brief=1
