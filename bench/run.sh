#!/usr/bin/env bash
# The benchmarks, in one command: installs what is missing, builds in Release
# and prints the table that bench/README.md keeps. Linux only (Xvfb, GTK).
#   bash bench/run.sh [RUNS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh bench
cmake --preset bench > /dev/null
cmake --build --preset bench --target redodiraduv bench_floor bench_redodiraduv bench_probe bench_headless
exec python3 bench/bench.py build/bench tests/fixtures "${1:-60}"
