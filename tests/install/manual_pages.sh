#!/bin/bash
# The manual pages: groff renders them with every warning on and has nothing
# to say; the options each page documents are exactly those its command's
# --help lists, and every option a page mentions anywhere is one of them;
# each key --help names is in the page's KEYS; the exit statuses are those
# of the table in docs/using.md; and SEE ALSO names the other commands.
set -u
source=$(realpath "$1")
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Long options, as written: --display=auto, --capture, --help.
long_options() { grep -o -- '--[a-z][a-z-]*\(=[a-z]\+\)\?' | LC_ALL=C sort -u; }
# The rendered text of one section of a page: from its heading to the next.
section() { awk -v name="$1" '/^[A-Z]/ {on = ($0 == name)} on' "$2"; }
# Exit statuses, as the numbers (or 128+n) that open an entry.
statuses() { grep -o '^ *\(128+n\|[0-9]\+\)\b' | tr -d ' ' | LC_ALL=C sort -u; }

table_statuses=$(awk '/^## Exit status/ {on = 1; next} /^## / {on = 0} on' "$source/docs/using.md" |
  sed -n 's/^| `\?\([0-9]\([0-9 +n]*[0-9n]\)\?\)`\? |.*/\1/p' | tr -d ' ' | LC_ALL=C sort -u)
[ -n "$table_statuses" ] || fail "docs/using.md has no exit-status table"

for bin in "$@"; do
  name=$(basename "$bin")
  page=$source/man/$name.6
  [ -f "$page" ] || { fail "no manual page for $name"; continue; }
  groff -ww -z -man "$page" 2>"$work/groff.err" || fail "$name.6: groff failed"
  [ -s "$work/groff.err" ] && { fail "$name.6: groff warns:"; cat "$work/groff.err"; }
  MANWIDTH=200 man -l -P cat "$page" 2>/dev/null | col -b >"$work/page"

  "$bin" --help >"$work/help" || fail "$name --help failed"
  help_options=$(long_options <"$work/help")
  page_options=$(section OPTIONS "$work/page" | long_options)
  [ "$help_options" = "$page_options" ] || {
    fail "$name: the options of --help and of the page's OPTIONS differ (< --help, > page):"
    diff <(echo "$help_options") <(echo "$page_options")
  }
  for option in $(long_options <"$work/page"); do
    grep -qx -- "$option" <<<"$help_options" || fail "$name.6 mentions $option, which --help does not list"
  done

  # Each key of --help's Keys section: the words before the two-space gap,
  # on the lines that start a row (a long row goes on, further in, below).
  keys=$(awk '/^Keys:/ {on = 1; next} /^$/ {on = 0} on' "$work/help" | sed -n 's/^  \([^ ].*[^ ]\)  .*/\1/p' |
    tr ',' '\n' | sed 's/^ *//')
  [ -n "$keys" ] || fail "$name --help lists no keys"
  page_keys=$(section KEYS "$work/page")
  while IFS= read -r key; do
    [ -n "$key" ] && ! grep -qF -- "$key" <<<"$page_keys" && fail "$name.6: KEYS lacks '$key'"
  done <<<"$keys"

  see_also=$(section "SEE ALSO" "$work/page")
  for other in "$@"; do
    other=$(basename "$other")
    [ "$other" != "$name" ] && ! grep -qF -- "$other(6)" <<<"$see_also" && fail "$name.6: SEE ALSO lacks $other(6)"
  done

  page_statuses=$(section "EXIT STATUS" "$work/page" | statuses)
  [ "$page_statuses" = "$table_statuses" ] || {
    fail "$name.6: exit statuses differ from the table of docs/using.md (< docs/using.md, > page):"
    diff <(echo "$table_statuses") <(echo "$page_statuses")
  }
done
[ "$failed" -eq 0 ] && echo "PASS: $* against their pages"
exit "$failed"
