#!/usr/bin/env bash
# Installs the Debian packages that the build (and, with "test", the tests;
# with "package", the Debian package; with "bench", the peer rasterisers
# the benchmark compares with; with "web", Emscripten and the npm packages
# of package.json, whose esbuild bundles the page's script, for the
# browser's build; with "web-test", Chromium and the same npm packages for
# the browser's tests) need, when any of them is missing: as root directly,
# else through sudo, else it prints the one command to run.
set -euo pipefail

# The window asks a Wayland compositor for its seat itself, with libwayland-client.
build=(cmake make g++ pkg-config libsdl2-dev libwayland-dev libchafa-dev libglib2.0-dev libpng-dev)
# CPack finds the package's dependencies with dpkg-shlibdeps, and its binaries with file.
package=(dpkg-dev file)
# The tests build the package too and check it with lintian, and what a
# desktop finds in it with desktop-file-validate and appstreamcli; the manual pages
# are rendered with groff; the front ends are shown to real terminals
# (xterm, kitty; xterm also at a size in DejaVu Sans Mono) and a Wayland
# compositor (weston); GNU time gives a run's
# peak memory; digests come from libcrypto.
test=(libgtest-dev libgmock-dev libbenchmark-dev libx11-dev tmux xvfb openbox xdotool x11-apps x11-utils
      clang libclang-rt-14-dev "${package[@]}" lintian desktop-file-utils appstream groff-base man-db xterm
      fonts-dejavu-core kitty weston time libssl-dev)
bench=(liballegro4-dev libsdl2-gfx-dev)
# The browser's build runs the same CMake files, with Emscripten's compilers.
web=(emscripten cmake make pkg-config)
web_test=(chromium)
# npm comes with most builds of Node.js; Debian's is a package of its own.
if ! command -v npm >/dev/null 2>&1; then
  web+=(npm)
  web_test+=(npm)
fi

wanted=()
npm_packages=no
for set in "$@"; do
  case "$set" in
    build) wanted+=("${build[@]}") ;;
    package) wanted+=("${package[@]}") ;;
    test) wanted+=("${test[@]}") ;;
    bench) wanted+=("${bench[@]}") ;;
    web) wanted+=("${web[@]}"); npm_packages=yes ;;
    web-test) wanted+=("${web_test[@]}"); npm_packages=yes ;;
    *) echo "install-deps: unknown package set '$set'" >&2; exit 2 ;;
  esac
done

# The npm packages the lock file pins, into node_modules beside it, when
# they are not there or the lock file has changed since; npm checks each
# against the lock file's hash.
install_npm_packages() {
  local root
  root=$(cd "$(dirname "$0")/.." && pwd)
  if [[ -f "$root/node_modules/.package-lock.json" && "$root/node_modules/.package-lock.json" -nt "$root/package-lock.json" ]]; then
    return 0
  fi
  echo "install-deps: installing the npm packages of package-lock.json"
  (cd "$root" && npm ci --no-audit --no-fund --loglevel=error)
}

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if [[ ${#missing[@]} -eq 0 ]]; then
  [[ $npm_packages == yes ]] && install_npm_packages
  exit 0
fi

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
[[ $npm_packages == yes ]] && install_npm_packages
exit 0
