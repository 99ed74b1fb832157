# Shared by the display benchmarks, which run vgapoly on a display side by
# side with a run with --display=none. Source it, then define round, which
# runs one pair (the display's run with VGAPOLY_SERVE_COST=1, its standard
# error kept) and ends with share_of_none, and end with judge_rounds.
#
# Two figures a round. The display's count as a share of the none count,
# pass by pass: what a person sees, but two runs side by side on a shared
# machine move it by tens of per cent either way, so it is reported, never
# judged. And the share of the program thread's own processor time spent
# handing snapshots to the front end (copying the screen, taking the slot's
# lock): the display's cost to the drawing loop, measured inside the run,
# which other work on the machine does not move.

# The counts a run printed to FILE, one a pass, on one line.
counts() { sed -n "s/^That's \([0-9][0-9]*\) polygons in 10 seconds$/\1/p" "$1" | tr '\n' ' '; }

# Reports one pair on stderr and prints the round's figures on one line:
# pass 1's share of none, pass 2's, the serving share of the thread's time
# in per cent, the snapshots handed over, and what one snapshot took the
# thread in microseconds, of its processor time and by the clock.
share_of_none() {  # share_of_none DISPLAY PASS1 PASS2 NONE1 NONE2 DISPLAY_STDERR
  local cost
  cost=$(grep -m1 ' serve cost: ' "$6") || { echo "no serve cost in the $1 run's standard error" >&2; return 1; }
  echo "pass 1: $1 $2, none $4" >&2
  echo "pass 2: $1 $3, none $5" >&2
  awk -v d1="$2" -v d2="$3" -v n1="$4" -v n2="$5" -v cost="$cost" 'BEGIN {
    n = split(cost, f, /[ =]/)
    for (i = 1; i < n; i++) v[f[i]] = f[i + 1]
    shots = v["snapshots"] > 0 ? v["snapshots"] : 1
    printf "%.3f %.3f %.4f %d %.2f %.2f\n", d1 / n1, d2 / n2, 100 * v["serve_cpu_ms"] / v["thread_cpu_ms"], v["snapshots"],
      1000 * v["serve_cpu_ms"] / shots, 1000 * v["serve_wall_ms"] / shots
  }'
}

# The median of the numbers on standard input, and their range: "M (A to B)".
spread() { sort -g | awk -v fmt="$1" '{ v[NR] = $1 } END {
  printf fmt " (" fmt " to " fmt ")", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], v[NR] }'; }

# Runs ROUNDS rounds (default 3), each on a line, then the median of each
# figure with its range over the rounds. HOW says where the run was shown,
# as in "in the terminal". With ROUND_LOG set, each round's figures (as
# share_of_none prints them) are added to that file too, for
# before_after.sh. Fails only when a round could not be run.
judge_rounds() {  # judge_rounds HOW
  local rounds=${ROUNDS:-3} r line p1=() p2=() serve=() cpu=() wall=()
  for ((r = 1; r <= rounds; r++)); do
    line=$(round) || exit 1
    [ -n "${ROUND_LOG:-}" ] && echo "$line" >>"$ROUND_LOG"
    read -r a b c d e f <<<"$line"
    p1+=("$a") p2+=("$b") serve+=("$c") cpu+=("$e") wall+=("$f")
    echo "round $r: $1, pass 1 at $a of none, pass 2 at $b; serving the display took $c % of the program thread's time ($d snapshots, $e µs of processor time and $f µs by the clock each)"
  done
  echo "over $rounds rounds, median (min to max):"
  echo "  pass 1 $1: $(printf '%s\n' "${p1[@]}" | spread %.3f) of none"
  echo "  pass 2 $1: $(printf '%s\n' "${p2[@]}" | spread %.3f) of none"
  echo "  serving the display: $(printf '%s\n' "${serve[@]}" | spread %.4f) % of the program thread's time"
  echo "  one snapshot: $(printf '%s\n' "${cpu[@]}" | spread %.2f) µs of the thread's processor time, $(printf '%s\n' "${wall[@]}" | spread %.2f) µs by the clock"
}
