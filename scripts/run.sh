#!/usr/bin/env bash
# Installs what is missing, builds the program (preset release) and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake --preset release > /dev/null
cmake --build --preset release --target redodiraduv
exec ./build/release/redodiraduv
