#!/usr/bin/env bash
# Installs the Debian packages that the build (and, with "test", the tests;
# with "package", the Debian package; with "bench", the peer rasterisers
# the benchmark compares with) need, when
# any of them is missing: as root directly, else through sudo, else it
# prints the one command to run.
set -euo pipefail

build=(cmake make g++ pkg-config libsdl2-dev libchafa-dev libglib2.0-dev libpng-dev)
# CPack finds the package's dependencies with dpkg-shlibdeps, and its binaries with file.
package=(dpkg-dev file)
# The tests build the package too and check it with lintian; the manual pages
# are rendered with groff; the front ends are shown to real terminals
# (xterm, kitty) and a Wayland compositor (weston); GNU time gives a run's
# peak memory; digests come from libcrypto.
test=(libgtest-dev libgmock-dev libbenchmark-dev libx11-dev tmux xvfb openbox xdotool x11-apps x11-utils
      clang libclang-rt-14-dev "${package[@]}" lintian groff-base man-db xterm kitty weston time libssl-dev)
bench=(liballegro4-dev libsdl2-gfx-dev)

wanted=()
for set in "$@"; do
  case "$set" in
    build) wanted+=("${build[@]}") ;;
    package) wanted+=("${package[@]}") ;;
    test) wanted+=("${test[@]}") ;;
    bench) wanted+=("${bench[@]}") ;;
    *) echo "install-deps: unknown package set '$set'" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "install-deps: installing ${missing[*]}"
command="apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
else
  echo "install-deps: please run as root: apt-get update && $command" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! { "${as_root[@]}" apt-get update -qq && "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; }; then
  echo "install-deps: could not install; please run: sudo apt-get update && sudo $command" >&2
  exit 1
fi
