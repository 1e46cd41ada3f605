#!/usr/bin/env bash
# Installs what is missing for building (and, with "test", for testing).
# Debian: apt-get; macOS: install-deps-macos.sh, with what Apple ships alone.
# Usage: install-deps.sh build|test|bench
set -euo pipefail
what=${1:-build}

build_debs=(g++ cmake make pkg-config libwxgtk3.2-dev libgtk-3-dev libncurses-dev)
test_debs=(libgtest-dev xvfb xdotool x11-utils imagemagick procps dbus at-spi2-core python3 python3-pyatspi
           python3-yaml valgrind clang libclang-rt-dev tmux
           desktop-file-utils dpkg-dev file appstream lintian devscripts binutils man-db groff-base weston)

if [ "$(uname)" = Darwin ]; then
  [ "$what" = bench ] && { echo "The benchmarks run on Linux only." >&2; exit 1; }
  exec bash "$(dirname "$0")/install-deps-macos.sh" "$what"
fi

wanted=("${build_debs[@]}")
[ "$what" = test ] && wanted+=("${test_debs[@]}")
# Node runs the workflow's linter; a Node that came from elsewhere is kept.
[ "$what" = test ] && ! command -v npm > /dev/null && wanted+=(nodejs npm)
[ "$what" = bench ] && wanted+=(xvfb time python3 xdotool x11-utils)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" < /dev/null
