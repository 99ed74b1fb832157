#!/usr/bin/env bash
# Builds the given targets in the Release build (build/release), quietly:
# one line, "building NAME ...", as soon as something needs building, and
# nothing at all when everything is up to date. The whole log is kept in
# build/release.log and shown only when the build fails.
# Usage: scripts/build-quietly.sh NAME TARGET...   (JOBS: parallel jobs)
set -uo pipefail
cd "$(dirname "$0")/.."
name=$1
shift
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
log=build/release.log
mkdir -p build
: >"$log"

said=
say() {
  [ -n "$said" ] && return
  said=1
  echo "building $name ..."
}
failed() {
  echo "$name: the build failed; its log ($log):" >&2
  cat "$log" >&2
  exit 1
}

if [ ! -f build/release/CMakeCache.txt ]; then
  say
  cmake --preset release >>"$log" 2>&1 || failed
fi
# CMake prints these words only when it configures or builds something.
cmake --build --preset release -j "$jobs" --target "$@" 2>&1 |
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    case $line in
      *"Building "* | *"Linking "* | *"Generating "* | "-- Configuring"* | *"Re-running CMake"*) say ;;
    esac
  done
[ "${PIPESTATUS[0]}" -eq 0 ] || failed
