#!/usr/bin/env bash
# Installs what is missing, builds the program (preset release) and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
. scripts/deps-env.sh
cmake --preset release > /dev/null
cmake --build --preset release --target redodiraduv
if [ "$(uname)" = Darwin ]; then
  # The executable inside the bundle, started from this shell as on Linux:
  # the program keeps this terminal (its standard error, Ctrl+C, its exit
  # status, and the terminal face over SSH). `open -W` would hand it to
  # LaunchServices, away from this terminal, and give back open's own status.
  exec ./build/release/Redodiraduv.app/Contents/MacOS/Redodiraduv
fi
exec ./build/release/redodiraduv
