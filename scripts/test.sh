#!/usr/bin/env bash
# Builds and runs every test: the Debug build (JUCE assertions on) with unit and host-level tests.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug
cmake --build build -j"$jobs"
(cd build && ctest -j"$jobs" --output-on-failure --timeout 600)

bash scripts/sanitizers.sh
