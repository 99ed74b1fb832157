#!/bin/bash
# The Debian package, made by CPack from the build as `make package` makes
# it: its name, version and section, Depends naming the package of every
# library the commands link, its files, its changelog at the same version,
# what a desktop finds (the menu's entries, checked by desktop-file-validate
# and run as a menu runs them by desktop_entries.sh; the icon at each size
# its folder names; the AppStream metainfo, checked by appstreamcli on its
# own and with the entries and the icon it names), lintian with nothing to
# say beyond information, and dpkg installing it into a throwaway root and
# removing it again. The real system's dpkg database is never touched.
set -u
build=$(realpath "$1") version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb=$work/out/vgapoly_${version}_$arch.deb
[ -f "$deb" ] || { ls "$work/out"; fail "no vgapoly_${version}_$arch.deb"; }

field() { dpkg-deb -f "$deb" "$1"; }
for pair in Package=vgapoly "Version=$version" Section=games Priority=optional "Architecture=$arch"; do
  [ "$(field "${pair%%=*}")" = "${pair#*=}" ] || fail "${pair%%=*} is '$(field "${pair%%=*}")', expected '${pair#*=}'"
done
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
description=$(field Description)
[ "$(wc -l <<<"$description")" -gt 3 ] || fail "no long description: $description"

# Depends, computed from the binaries: each library they need is named
# through the package that has it on this system.
depends=$(field Depends)
depends_names=" $(sed 's/ *([^)]*)//g; s/,/ /g' <<<"$depends") "
mkdir "$work/x"
dpkg-deb -x "$deb" "$work/x"
# (dpkg registers a library under /lib or /usr/lib, whichever it shipped.)
owner_of() {
  local path=$1
  dpkg -S "$path" 2>/dev/null || dpkg -S "${path#/usr}" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null
}
for command in vgapoly vgapoly-toolkit vgapoly-steps; do
  binary=$work/x/usr/games/$command
  for library in $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldd "$binary" | awk -v lib="$library" '$1 == lib {print $3}')
    owner=$(owner_of "$path" | head -1 | cut -d: -f1)
    [ -n "$owner" ] || fail "no package has $library ($path)"
    [[ $depends_names == *" $owner "* ]] || fail "Depends ($depends) lacks $owner, for $library"
  done
done

files=$(dpkg-deb -c "$deb" | awk '{print $1, $2, $6}' | grep -v '/$' | LC_ALL=C sort -k3)
expected="-rwxr-xr-x root/root ./usr/games/vgapoly
-rwxr-xr-x root/root ./usr/games/vgapoly-steps
-rwxr-xr-x root/root ./usr/games/vgapoly-toolkit
-rw-r--r-- root/root ./usr/share/applications/vgapoly-steps.desktop
-rw-r--r-- root/root ./usr/share/applications/vgapoly-toolkit.desktop
-rw-r--r-- root/root ./usr/share/applications/vgapoly.desktop
-rw-r--r-- root/root ./usr/share/doc/vgapoly/README.md
-rw-r--r-- root/root ./usr/share/doc/vgapoly/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/vgapoly/copyright
-rw-r--r-- root/root ./usr/share/doc/vgapoly/docs/browser.md
-rw-r--r-- root/root ./usr/share/doc/vgapoly/docs/using.md
-rw-r--r-- root/root ./usr/share/icons/hicolor/128x128/apps/vgapoly.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/16x16/apps/vgapoly.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/22x22/apps/vgapoly.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/24x24/apps/vgapoly.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/256x256/apps/vgapoly.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/32x32/apps/vgapoly.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/48x48/apps/vgapoly.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/64x64/apps/vgapoly.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/vgapoly.svg
-rw-r--r-- root/root ./usr/share/man/man6/vgapoly-steps.6.gz
-rw-r--r-- root/root ./usr/share/man/man6/vgapoly-toolkit.6.gz
-rw-r--r-- root/root ./usr/share/man/man6/vgapoly.6.gz
-rw-r--r-- root/root ./usr/share/metainfo/example.c_seed_e9d1606d.vgapoly.metainfo.xml"
[ "$files" = "$expected" ] || { diff <(echo "$expected") <(echo "$files"); fail "not the files expected"; }

# What a desktop finds. Each entry is valid, names its command in /usr/games
# (on the PATH of a desktop's session) with the window and its own keys,
# and the icon; each PNG icon is as large as its folder says.
share=$work/x/usr/share
for command in vgapoly vgapoly-toolkit vgapoly-steps; do
  entry=$share/applications/$command.desktop
  desktop-file-validate "$entry" || fail "desktop-file-validate: $command.desktop"
  [ "$(sed -n 's/^Exec=//p' "$entry")" = "$command --display=window --keys-from-window" ] ||
    fail "$command.desktop: Exec is '$(sed -n 's/^Exec=//p' "$entry")'"
  for pair in Icon=vgapoly Terminal=false; do
    grep -qx "$pair" "$entry" || fail "$command.desktop: no $pair"
  done
  grep -q '^Categories=Game;' "$entry" || fail "$command.desktop: not among the games"
done
for icon in "$share"/icons/hicolor/*x*/apps/vgapoly.png; do
  folder=$(basename "$(dirname "$(dirname "$icon")")")
  size=$(file -b "$icon" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1x\2/p')
  [ "$size" = "$folder" ] || fail "icons/hicolor/$folder/apps/vgapoly.png is $size"
done
metainfo=$share/metainfo/example.c_seed_e9d1606d.vgapoly.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1 || { cat "$work/appstream"; fail "appstreamcli validate"; }
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not version $version"
# And the whole: the entries the metainfo launches and the icon it names are there.
appstreamcli validate-tree --no-net "$work/x" >"$work/appstream" 2>&1 ||
  { cat "$work/appstream"; fail "appstreamcli validate-tree"; }
[ -z "$(dpkg-deb -c "$deb" | awk '/\/$/ && $1 != "drwxr-xr-x"')" ] || fail "a directory is not 755"
top=$(zcat "$work/x/usr/share/doc/vgapoly/changelog.gz" | head -1)
[[ $top == "vgapoly ($version) "* ]] || fail "the changelog's last entry is '$top', not version $version"

# lintian: no error and no warning; what it says for information is shown.
lintian --info --display-info "$deb" >"$work/lintian" 2>&1
grep -v 'running with root privileges' "$work/lintian" | grep -v '^N:' >"$work/tags"
cat "$work/tags"
grep -q '^[EW]: ' "$work/tags" && fail "lintian reports errors or warnings"
# The binaries carry Debian's usual hardening: fortified functions, bound at start-up.
grep -E 'hardening-no-(bindnow|fortify-functions)' "$work/tags" && fail "lintian finds hardening missing"

# Into a root of its own: dpkg installs it, the command runs from there,
# and removing it leaves nothing of it. dpkg needs to be root for this.
if [ "$(id -u)" -eq 0 ]; then
  root=$work/root admin=$work/root/var/lib/dpkg
  mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
  touch "$admin/status" "$admin/available"
  dpkg_root() { dpkg --root="$root" --log="$work/dpkg.log" "$@"; }
  # The throwaway root has none of the libraries installed, so dependencies
  # are not checked: the program runs with the system's libraries.
  dpkg_root --force-depends -i "$deb" >"$work/dpkg.out" 2>&1 || { cat "$work/dpkg.out"; fail "dpkg -i failed"; }
  [ "$(dpkg-query --admindir="$admin" -W -f='${Status} ${Version}' vgapoly)" = "install ok installed $version" ] ||
    fail "dpkg does not list vgapoly $version as installed"
  "$root/usr/games/vgapoly" --help | grep -q '^Usage: vgapoly ' || fail "the installed vgapoly --help"
  [ "$(dpkg-query --admindir="$admin" -L vgapoly | grep -c '\.6\.gz$')" -eq 3 ] || fail "dpkg does not list the three manual pages"
  dpkg_root -r vgapoly >"$work/dpkg.out" 2>&1 || { cat "$work/dpkg.out"; fail "dpkg -r failed"; }
  left=$(find "$root" -path "$admin" -prune -o -type f -print)
  [ -z "$left" ] || fail "files left after dpkg -r: $left"
  echo "dpkg: installed into and removed from a root of its own"
else
  echo "dpkg: not root, the package is only unpacked"
fi
echo "PASS: $(basename "$deb"), Depends: $depends"
