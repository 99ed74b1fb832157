#!/bin/bash
# The fills' copies per processor level, read in the binaries' own
# disassembly: each copy is plain code of its level, and no code of a wider
# level runs anywhere else; every copy builds its fill value with one
# broadcast, not a byte at a time; the AVX-512 copies store each span of up
# to 64 bytes with one byte-masked store; and the loader resolves the
# routines the program calls. A build that makes one copy must have no level
# copies at all, and its fills no AVX.
#   fill_copies_code.sh LEVELS BINARY...
# LEVELS is "levels" or "one copy". A routine's copies are the functions in
# the namespaces x86_64_v4, x86_64_v3 and x86_64 (screen/span_stores.h).
#
# GCC 12 built the 64-byte fill value of the copies it made with
# target_clones one byte at a time, with a masked vpbroadcastb for each of
# the 64 bytes: an AVX-512 copy of FillPolygonFast slower than its AVX2 one.
# That, or a (v)pinsrb per byte, is what "a byte at a time" means here.
set -u
levels=$1
shift
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

# The routines made in copies; each is looked for in the binaries that link it.
routines=("FillPolygonFast" "bench::FillEdgeRuns" "bench::FillDirectSpans" "bench::VectorBound")

for binary in "$@"; do
  [ -n "$binary" ] || continue  # a binary this build does not make
  [ -x "$binary" ] || { fail "$binary: no such binary"; continue; }
  name=$(basename "$binary")
  listing=$(mktemp)
  # One line an instruction: the function it is in (demangled), a tab, the
  # instruction.
  objdump -d -C --no-show-raw-insn "$binary" |
    awk '/^[0-9a-f]+ <.*>:$/ { f = substr($0, index($0, "<") + 1); sub(/>:$/, "", f); next }
         /^ *[0-9a-f]+:\t/ { n = split($0, part, "\t"); print f "\t" part[n] }' >"$listing"
  [ -s "$listing" ] || fail "$name: objdump gave no instructions"

  # The level of each function by its namespace, and what it may not hold.
  report=$(awk -F'\t' '
    function level(f) {
      if (f ~ /(^|::)x86_64_v4::/) return "v4"
      if (f ~ /(^|::)x86_64_v3::/) return "v3"
      return "default"
    }
    {
      l = level($1); insn = $2
      split(insn, word, " ")
      avx = word[1] ~ /^v/ || insn ~ /%[yz]mm|%k[0-7]/
      avx512 = insn ~ /%zmm|%k[0-7]|%[xy]mm(1[6-9]|2[0-9]|3[01])/
      if (l == "default" && avx) bad[$1 "\tAVX instructions in code for any x86-64"]++
      if (l == "v3" && avx512) bad[$1 "\tAVX-512 instructions in the AVX2 copy"]++
      if ((word[1] == "vpbroadcastb" && insn ~ /\{%k/) || word[1] ~ /^v?pinsrb$/) {
        bad[$1 "\ta vector built a byte at a time"]++
      }
    }
    END { for (b in bad) print bad[b] "\t" b }' "$listing")
  if [ -n "$report" ]; then
    while IFS=$'\t' read -r count function what; do
      fail "$name: $function: $what ($count instructions)"
    done <<<"$report"
  fi

  for routine in "${routines[@]}"; do
    short=${routine##*::}
    space=${routine%"$short"}
    copies=$(cut -f1 "$listing" | grep -E "^${space}(x86_64_v4|x86_64_v3|x86_64)::${short}\(" | sort -u)
    plain=$(cut -f1 "$listing" | grep -cE "^${routine}\(")
    if [ "$levels" = "one copy" ]; then
      [ -z "$copies" ] || fail "$name: $routine has level copies in a build that makes one: $copies"
      continue
    fi
    # Only the binaries that link the routine hold it.
    [ -n "$copies" ] || [ "$plain" -gt 0 ] || continue
    for space_level in x86_64_v4 x86_64_v3 x86_64; do
      grep -qE "^${space}${space_level}::${short}\(" <<<"$copies" ||
        fail "$name: $routine has no $space_level copy"
    done
    # In the AVX-512 copy, a span of up to 64 bytes is one byte-masked store.
    grep -E "^${space}x86_64_v4::${short}\(" "$listing" | cut -f2 | grep -qE '^vmovdqu8 +%zmm[0-9]+,.*\{%k[1-7]\}' ||
      fail "$name: the AVX-512 copy of $routine has no byte-masked store"
    # The routine itself is the loader's pick among them.
    nm -C "$binary" | grep -qE " i ${routine}\(" || fail "$name: $routine is not resolved by the loader"
  done
  rm -f "$listing"
done

[ "$status" -eq 0 ] && echo "every copy of the fills is code of its own level, with its fill value in one broadcast"
exit "$status"
