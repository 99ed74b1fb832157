#!/bin/bash
# What a display costs the drawing loop in two builds, side by side: for
# each of ROUNDS rounds (default 5), one round of bench/window_vs_none.sh
# beside one of bench/terminal_vs_none.sh for each build, the builds taking
# turns at going first, so that both meet the same load. Prints each
# figure's median with its range (min to max) for each build, and the
# after build's median as a share of the before build's. It reports; it
# fails only when a run cannot be made. Usage:
#   [ROUNDS=N] bench/before_after.sh BEFORE/vgapoly AFTER/vgapoly
set -u
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 2 ] || { echo "usage: bench/before_after.sh BEFORE/vgapoly AFTER/vgapoly" >&2; exit 2; }
before=$(realpath "$1") after=$(realpath "$2")
rounds=${ROUNDS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$here/compare_lib.sh"

# One round of both displays for BUILD (before or after) with binary BIN.
run_build() {  # run_build BUILD BIN
  ROUNDS=1 ROUND_LOG="$work/$1.window" "$here/window_vs_none.sh" "$2" >"$work/window.log" 2>&1 &
  local window_pid=$!
  ROUNDS=1 ROUND_LOG="$work/$1.terminal" "$here/terminal_vs_none.sh" "$2" >"$work/terminal.log" 2>&1
  local terminal_status=$?
  wait "$window_pid" || { echo "before_after: the window run of $1 failed:" >&2; cat "$work/window.log" >&2; exit 1; }
  [ "$terminal_status" -eq 0 ] || { echo "before_after: the terminal run of $1 failed:" >&2; cat "$work/terminal.log" >&2; exit 1; }
}

for ((r = 1; r <= rounds; r++)); do
  if ((r % 2)); then order="before after"; else order="after before"; fi
  for build in $order; do
    if [ "$build" = before ]; then run_build before "$before"; else run_build after "$after"; fi
  done
  echo "round $r of $rounds done ($order), load average $(cut -d' ' -f1-3 /proc/loadavg)" >&2
done

# Column N of FILE, one a line.
column_of() { awk -v n="$2" '{ print $n }' "$1"; }
median_of() { column_of "$1" "$2" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

echo "over $rounds rounds each, alternating, median (min to max):"
for display in window terminal; do
  echo "$display:"
  for figure in "1 %.3f pass 1 at, of none" "2 %.3f pass 2 at, of none" "3 %.4f serving, % of the program thread's time" \
                "5 %.2f one snapshot, µs of the thread's processor time" "6 %.2f one snapshot, µs by the clock"; do
    read -r n fmt words <<<"$figure"
    b=$(column_of "$work/before.$display" "$n" | spread "$fmt")
    a=$(column_of "$work/after.$display" "$n" | spread "$fmt")
    ratio=$(awk -v x="$(median_of "$work/after.$display" "$n")" -v y="$(median_of "$work/before.$display" "$n")" \
      'BEGIN { if (y != 0) printf "%.3f", x / y; else print "-" }')
    echo "  $words: before $b, after $a; after/before $ratio"
  done
done
