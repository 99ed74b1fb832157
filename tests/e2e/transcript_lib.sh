# Shared by the scripts that run the whole program unattended: whether a
# file holds the whole transcript, word for word, with two reports whose
# counts are numbers and whose rates are their tenths. Source it with here=
# set to this directory. check_transcript FILE prints what is wrong and
# fails; on success `counts` holds the two counts.
check_transcript() {
  local out=$1 i expected actual
  mapfile -t counts < <(sed -n "s/^That's \([0-9][0-9]*\) polygons in 10 seconds$/\1/p" "$out")
  mapfile -t rates < <(sed -n 's/^About \([0-9][0-9]*\) polys per second$/\1/p' "$out")
  if [ "${#counts[@]}" -ne 2 ] || [ "${#rates[@]}" -ne 2 ]; then
    echo "expected two reports"
    return 1
  fi
  for i in 0 1; do
    [ "${counts[$i]}" -gt 0 ] || { echo "pass $((i + 1)) drew nothing"; return 1; }
    [ "${rates[$i]}" -eq $((counts[i] / 10)) ] ||
      { echo "pass $((i + 1)): rate ${rates[$i]} is not ${counts[$i]} / 10"; return 1; }
  done
  expected=$(sed -e "s/@COUNT1@/${counts[0]}/; s/@RATE1@/${rates[0]}/" \
                 -e "s/@COUNT2@/${counts[1]}/; s/@RATE2@/${rates[1]}/" "$here/transcript.txt"; printf x)
  actual=$(cat "$out"; printf x)
  if [ "$expected" != "$actual" ]; then
    diff <(printf %s "${expected%x}") <(printf %s "${actual%x}")
    echo "transcript differs"
    return 1
  fi
}

# The opening text as the 80 x 25 screen lays out the transcript's lines
# through "Take a look.....": a longer line runs on to the next row, and no
# row keeps trailing spaces.
opening_screen() {
  sed '/^Take a look\.\.\.\.\.$/q' "$here/transcript.txt" | perl -CSD -pe 's/(.{80})(?=.)/$1\n/g; s/ +$//mg'
}
