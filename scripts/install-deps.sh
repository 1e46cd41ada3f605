#!/usr/bin/env bash
# Installs what is missing for building (and, with "test", for testing; with
# "i386", for building and testing the 32-bit program as well: Debian's cross
# compiler and the i386 libraries of multiarch, the architecture added first).
# Debian: apt-get; macOS: install-deps-macos.sh, with what Apple ships alone.
# Usage: install-deps.sh build|test|bench|i386
set -euo pipefail
what=${1:-build}

build_debs=(g++ cmake make pkg-config libwxgtk3.2-dev libgtk-3-dev libncurses-dev)
test_debs=(libgtest-dev xvfb xdotool x11-utils imagemagick procps dbus at-spi2-core python3 python3-pyatspi
           python3-yaml valgrind clang libclang-rt-dev tmux
           desktop-file-utils dpkg-dev file appstream lintian devscripts binutils man-db groff-base weston)
i386_debs=(g++-i686-linux-gnu libwxgtk3.2-dev:i386 libgtk-3-dev:i386 libncurses-dev:i386 libgtest-dev:i386)

if [ "$(uname)" = Darwin ]; then
  [ "$what" = bench ] && { echo "The benchmarks run on Linux only." >&2; exit 1; }
  [ "$what" = i386 ] && { echo "The 32-bit (i386) program is built on Debian only." >&2; exit 1; }
  exec bash "$(dirname "$0")/install-deps-macos.sh" "$what"
fi

wanted=("${build_debs[@]}")
[ "$what" = test ] || [ "$what" = i386 ] && wanted+=("${test_debs[@]}")
[ "$what" = i386 ] && wanted+=("${i386_debs[@]}")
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
if [ "$what" = i386 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" < /dev/null
