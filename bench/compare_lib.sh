# Shared by the display benchmarks, which run vgapoly on a display side by
# side with a run with --display=none and judge the display's share of the
# none count. Source it, then define round, which runs one pair and prints
# the share, and end with judge_rounds.

# The counts a run printed to FILE, one a pass, on one line.
counts() { sed -n "s/^That's \([0-9][0-9]*\) polygons in 10 seconds$/\1/p" "$1" | tr '\n' ' '; }

# Reports one pair's counts on stderr and prints the display's share of the
# none count in pass 2, the one judged.
share_of_none() {  # share_of_none DISPLAY PASS1 PASS2 NONE1 NONE2
  echo "pass 1: $1 $2, none $4" >&2
  echo "pass 2: $1 $3, none $5" >&2
  awk -v d="$3" -v n="$5" 'BEGIN { printf "%.3f\n", d / n }'
}

# Runs ROUNDS rounds (default 3) and judges the median share: a shared
# machine moves single counts by tens of per cent, the median of a few far
# less. Succeeds when the display keeps 95% of the none count. HOW says
# where pass 2 ran, as in "pass 2 in the terminal".
judge_rounds() {  # judge_rounds HOW
  local shares=() share median r
  for ((r = 1; r <= ${ROUNDS:-3}; r++)); do
    share=$(round) || exit 1
    echo "round $r: pass 2 $1: $share of none"
    shares+=("$share")
  done
  median=$(printf '%s\n' "${shares[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  echo "median: pass 2 $1 at $median of none"
  awk -v m="$median" 'BEGIN { exit !(m >= 0.95) }'
}
