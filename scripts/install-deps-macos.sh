#!/usr/bin/env bash
# macOS: installs what the build needs (and, with "test", what the tests
# need) with nothing beyond what Apple ships, the Command Line Tools (clang,
# the SDK, python3, curl, shasum, make). Each piece is built once into a cache
# folder outside the tree, $REDODIRADUV_DEPS (default
# ~/Library/Caches/Redodiraduv), and env.sh there puts it on PATH for the
# scripts (scripts/deps-env.sh reads it):
#   CMake       its PyPI wheel, in a virtual environment of the CLT's python3;
#   wxWidgets   3.2, from its release source pinned by version and SHA-256,
#               as static libraries at the project's deployment target, with
#               its own copies of zlib, libpng, libjpeg, libtiff, expat and
#               PCRE2, so the bundle needs nothing outside macOS;
#   (test) GoogleTest, libevent and tmux, the same way.
# Their versions and checksums are in scripts/macos-deps.pins.
# A wxWidgets 3.2 from MacPorts, or from Homebrew on Apple Silicon, is used
# instead of building one when present (its libraries are shared: fine for
# building and testing, not for a disk image to give away);
# REDODIRADUV_WX=source always builds it. The output says which is used.
# Usage: install-deps-macos.sh build|test
set -euo pipefail
what=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
deps=${REDODIRADUV_DEPS:-$HOME/Library/Caches/Redodiraduv}

# Without the Command Line Tools, /usr/bin/python3, clang and make are only
# stubs that offer to install them; say so before anything runs into one.
if ! xcode-select -p > /dev/null 2>&1 || ! xcrun --find clang > /dev/null 2>&1 ||
   ! xcrun --show-sdk-path > /dev/null 2>&1; then
  echo "The Command Line Tools for Xcode are missing (the compiler, the macOS SDK and python3)." >&2
  echo "Install them with:  xcode-select --install  then run this command again." >&2
  exit 1
fi

# The deployment target is the build's (cmake/macos-deployment-target.txt,
# which CMakeLists.txt reads too), so the libraries linked into the program
# run on every macOS the program claims to.
target=$(head -n 1 "$here/cmake/macos-deployment-target.txt")
[[ $target =~ ^[0-9]+\.[0-9]+$ ]] ||
  { echo "cmake/macos-deployment-target.txt holds no macOS version: '$target'" >&2; exit 1; }
export MACOSX_DEPLOYMENT_TARGET=$target
jobs=$(sysctl -n hw.ncpu)

# The versions and checksums of what is built here.
. "$here/scripts/macos-deps.pins"

mkdir -p "$deps/downloads" "$deps/src"

# Downloads a release archive once, checks it against its pinned SHA-256 and
# prints its path (call it in an assignment, so that a failure stops the script).
fetch() {
  local url=$1 sum=$2 file=$deps/downloads/${1##*/}
  if [ ! -f "$file" ] || ! echo "$sum  $file" | shasum -a 256 -c - > /dev/null 2>&1; then
    echo "Downloading $url" >&2
    curl -fL --retry 3 -o "$file.part" "$url"
    if ! echo "$sum  $file.part" | shasum -a 256 -c - > /dev/null 2>&1; then
      rm -f "$file.part"
      echo "$url does not have the SHA-256 this script pins ($sum); stopped." >&2
      exit 1
    fi
    mv "$file.part" "$file"
  fi
  echo "$file"
}

# Unpacks an archive into a fresh source folder and prints its path.
unpack() {
  local archive=$1 name=$2
  rm -rf "${deps:?}/src/$name"
  tar -xf "$archive" -C "$deps/src"
  echo "$deps/src/$name"
}

# CMake: the official wheel, in a virtual environment of the CLT's python3.
cmake_bin=$deps/cmake-$cmake_version/bin
if [ ! -x "$cmake_bin/cmake" ]; then
  echo "Installing CMake $cmake_version from PyPI into $deps"
  rm -rf "$deps/cmake-$cmake_version"
  /usr/bin/python3 -m venv "$deps/cmake-$cmake_version"
  "$cmake_bin/python3" -m pip install --quiet --disable-pip-version-check "cmake==$cmake_version"
fi

# wxWidgets 3.2: MacPorts' or Apple-Silicon Homebrew's where present, else our own.
wx_config=
wx_from=source
if [ "${REDODIRADUV_WX:-}" != source ]; then
  macports_wx=/opt/local/Library/Frameworks/wxWidgets.framework/Versions/wxWidgets/3.2/bin/wx-config
  if [ -x "$macports_wx" ]; then
    wx_config=$macports_wx wx_from="MacPorts (wxWidgets-3.2)"
  elif [ "$(uname -m)" = arm64 ] && [ -x /opt/homebrew/bin/brew ] &&
       homebrew_wx=$(/opt/homebrew/bin/brew --prefix --installed wxwidgets@3.2 2>/dev/null) &&
       [ -x "$homebrew_wx/bin/wx-config-3.2" ]; then
    wx_config=$homebrew_wx/bin/wx-config-3.2 wx_from="Homebrew (wxwidgets@3.2)"
  fi
fi
if [ -z "$wx_config" ]; then
  wx_prefix=$deps/wxWidgets-$wx_version-macos$target
  wx_config=$wx_prefix/bin/wx-config
  wx_from="its release source, built static for macOS $target in $wx_prefix"
  if [ ! -x "$wx_config" ]; then
    echo "Building wxWidgets $wx_version (static, macOS $target); this takes a while, once"
    archive=$(fetch "https://github.com/wxWidgets/wxWidgets/releases/download/v$wx_version/wxWidgets-$wx_version.tar.bz2" "$wx_sha256")
    src=$(unpack "$archive" "wxWidgets-$wx_version")
    # --disable-sys-libs: wx's own copies of the image, compression, XML
    # and regex libraries, never a Homebrew or MacPorts one that happens to
    # be installed (wxWidgets' install notes, "Configure options").
    (cd "$src" && ./configure --prefix="$wx_prefix" --with-osx_cocoa --disable-shared --disable-sys-libs \
        --with-macosx-version-min="$target" --disable-webview --disable-mediactrl --without-libcurl \
        --without-liblzma --without-opengl > "$deps/wxWidgets-configure.log" &&
      make -j"$jobs" > "$deps/wxWidgets-make.log" && make install > /dev/null) ||
      { echo "wxWidgets failed to build; see $deps/wxWidgets-*.log" >&2; exit 1; }
    rm -rf "$src"
  fi
fi
echo "wxWidgets $("$wx_config" --version) from $wx_from"

gtest_prefix=$deps/googletest-$gtest_version-macos$target
tools=$deps/tmux-$tmux_version
if [ "$what" = test ]; then
  if [ ! -f "$gtest_prefix/lib/libgtest.a" ]; then
    echo "Building GoogleTest $gtest_version"
    archive=$(fetch "https://github.com/google/googletest/releases/download/v$gtest_version/googletest-$gtest_version.tar.gz" "$gtest_sha256")
    src=$(unpack "$archive" "googletest-$gtest_version")
    "$cmake_bin/cmake" -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
      -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -DCMAKE_OSX_DEPLOYMENT_TARGET="$target" > /dev/null
    "$cmake_bin/cmake" --build "$src/build" -j "$jobs" > /dev/null
    "$cmake_bin/cmake" --install "$src/build" > /dev/null
    rm -rf "$src"
  fi

  # tmux drives the terminal tests; libevent is its one dependency beyond
  # the SDK. macOS has no pkg-config, so tmux is told where libevent is; its
  # configure asks for a decision on utf8proc on macOS (not shipped there).
  if [ ! -x "$tools/bin/tmux" ]; then
    echo "Building libevent $libevent_version and tmux $tmux_version"
    archive=$(fetch "https://github.com/libevent/libevent/releases/download/release-$libevent_version/libevent-$libevent_version.tar.gz" "$libevent_sha256")
    src=$(unpack "$archive" "libevent-$libevent_version")
    (cd "$src" && ./configure --prefix="$tools" --disable-shared --disable-openssl --disable-samples \
        --disable-libevent-regress > /dev/null && make -j"$jobs" > /dev/null && make install > /dev/null)
    rm -rf "$src"
    archive=$(fetch "https://github.com/tmux/tmux/releases/download/$tmux_version/tmux-$tmux_version.tar.gz" "$tmux_sha256")
    src=$(unpack "$archive" "tmux-$tmux_version")
    (cd "$src" && ./configure --prefix="$tools" --disable-utf8proc \
        LIBEVENT_CORE_CFLAGS="-I$tools/include" LIBEVENT_CORE_LIBS="$tools/lib/libevent_core.a" \
        LIBEVENT_CFLAGS="-I$tools/include" LIBEVENT_LIBS="$tools/lib/libevent.a" > /dev/null &&
      make -j"$jobs" > /dev/null && make install > /dev/null)
    rm -rf "$src"
  fi
fi

# What the scripts add to their environment (scripts/deps-env.sh): all that
# the cache folder holds for this target, whichever command built it, so that
# the run command's set-up after the test command's keeps the test tools (a
# later ctest --preset dev still finds tmux and GoogleTest).
path=$cmake_bin
prefix_path=
[ -x "$tools/bin/tmux" ] && path=$path:$tools/bin
[ -f "$gtest_prefix/lib/libgtest.a" ] && prefix_path=$gtest_prefix
{
  echo "# Written by scripts/install-deps-macos.sh: where it put what the build needs."
  printf 'export PATH=%q:"$PATH"\n' "$path"
  printf 'export WX_CONFIG=%q\n' "$wx_config"
  if [ -n "$prefix_path" ]; then
    printf 'export CMAKE_PREFIX_PATH=%q"${CMAKE_PREFIX_PATH:+:$CMAKE_PREFIX_PATH}"\n' "$prefix_path"
  fi
} > "$deps/env.sh"
