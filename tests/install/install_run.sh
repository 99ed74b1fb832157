#!/bin/bash
# make install's step into a staging directory (DESTDIR), as a packager or a
# user with a prefix of their own does it: exactly the files expected land
# under the prefix, the installed vgapoly says its version, shows the opening
# screen and takes a break there (the whole run is the other scripts'), the
# installed manual page renders, and the install manifest takes every file
# away again.
set -u
build=$(realpath "$1") source=$(realpath "$2")
here=$source/tests/e2e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

stage=$work/stage prefix=/opt/vgapoly-test
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
root=$stage$prefix
expected="bin/vgapoly
bin/vgapoly-steps
bin/vgapoly-toolkit
share/applications/vgapoly-steps.desktop
share/applications/vgapoly-toolkit.desktop
share/applications/vgapoly.desktop
share/doc/vgapoly/README.md
share/doc/vgapoly/changelog.gz
share/doc/vgapoly/copyright
share/doc/vgapoly/docs/browser.md
share/doc/vgapoly/docs/using.md
share/icons/hicolor/128x128/apps/vgapoly.png
share/icons/hicolor/16x16/apps/vgapoly.png
share/icons/hicolor/22x22/apps/vgapoly.png
share/icons/hicolor/24x24/apps/vgapoly.png
share/icons/hicolor/256x256/apps/vgapoly.png
share/icons/hicolor/32x32/apps/vgapoly.png
share/icons/hicolor/48x48/apps/vgapoly.png
share/icons/hicolor/64x64/apps/vgapoly.png
share/icons/hicolor/scalable/apps/vgapoly.svg
share/man/man6/vgapoly-steps.6.gz
share/man/man6/vgapoly-toolkit.6.gz
share/man/man6/vgapoly.6.gz
share/metainfo/example.c_seed_e9d1606d.vgapoly.metainfo.xml"
installed=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || { diff <(echo "$expected") <(echo "$installed"); fail "not the files expected"; }
[ -z "$(find "$stage" ! -type d ! -path "$root/*")" ] || fail "files outside the prefix"
for command in vgapoly vgapoly-toolkit vgapoly-steps; do
  [ -x "$root/bin/$command" ] || fail "$command is not executable"
done
cmp -s "$root/share/doc/vgapoly/README.md" "$source/README.md" || fail "the README installed is not the tree's"

# The installed program, from a directory of its own: its version, then
# the opening screen word for word and a Ctrl+C in the keys piped in, the
# break at its key wait.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$("$root/bin/vgapoly" --version | head -1)" = "vgapoly $version" ] || fail "installed vgapoly --version"
mkdir "$work/run"
(cd "$work/run" && printf '\003' | "$root/bin/vgapoly" --display=none >"$work/out" 2>"$work/err")
status=$?
[ "$status" -eq 130 ] || { cat "$work/err"; fail "installed vgapoly: exit status $status at the break, expected 130"; }
[ -s "$work/err" ] && { cat "$work/err"; fail "installed vgapoly wrote to standard error"; }
diff <(sed -n '1,/^Take a look/p' "$here/transcript.txt") "$work/out" || fail "installed vgapoly: not the opening screen"
[ -z "$(ls -A "$work/run")" ] || fail "the run left files behind"
"$root/bin/vgapoly-toolkit" --help | grep -q '^Usage: vgapoly-toolkit ' || fail "installed vgapoly-toolkit --help"
"$root/bin/vgapoly-steps" --help | grep -q '^Usage: vgapoly-steps ' || fail "installed vgapoly-steps --help"

# The manual pages as man finds them there.
for page in vgapoly vgapoly-toolkit vgapoly-steps; do
  MANWIDTH=80 MANPATH=$root/share/man man -P cat 6 "$page" >"$work/$page.txt" 2>"$work/man.err" ||
    { cat "$work/man.err"; fail "man 6 $page from the installed tree"; }
  grep -q "^NAME" "$work/$page.txt" && grep -q "^EXIT STATUS" "$work/$page.txt" || fail "man 6 $page: no page"
done

# The manifest of that install takes it all away; the directories other
# programs share stay.
sed "s|^|$stage|" "$build/install_manifest.txt" >"$work/manifest"
cmake -DMANIFEST="$work/manifest" -P "$source/cmake/uninstall.cmake" >"$work/uninstall.log" 2>&1 ||
  { cat "$work/uninstall.log"; fail "uninstall failed"; }
left=$(cd "$root" && find . ! -type d | LC_ALL=C sort | tr '\n' ' ')
[ -z "$left" ] || fail "left after uninstall: $left"
[ -e "$root/share/doc/vgapoly" ] && fail "share/doc/vgapoly left after uninstall"
echo "PASS: installed under DESTDIR, ran to the break, uninstalled"
