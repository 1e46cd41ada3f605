#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake -S . -B build-app -DCMAKE_BUILD_TYPE=Release -DREDODIRADUV_TESTS=OFF > /dev/null
cmake --build build-app --target redodiraduv -j "$(getconf _NPROCESSORS_ONLN)"
exec ./build-app/redodiraduv
