#!/usr/bin/env bash
# Builds the Release bundle and the engine benchmark, runs it and prints the measured table
# (markdown) on stdout, the build and the progress on stderr; a copy goes to build-bench/bench-results.md. Extra arguments go to the
# bench (lumetra_bench --help). Not a test: the figures depend on the machine and its load.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh synthv1-lv2 >&2

jobs=${BENCH_JOBS:-$(nproc)}
# Release code with debug information, so a profiler run on the bench (perf record, valgrind
# --tool=callgrind) can name source lines; -g leaves the generated code as it is.
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O3 -DNDEBUG -g" -DCMAKE_C_FLAGS_RELEASE="-O3 -DNDEBUG -g" \
    -DLUMETRA_BUILD_BENCH=ON -DLUMETRA_BUILD_TESTS=OFF -DLUMETRA_BUILD_HOST=OFF >&2
cmake --build build-bench -j"$jobs" --target Lumetra_VST3 lumetra_bench >&2

# The peer links Qt and must not look for a display. The plug-ins' own diagnostic lines and Qt's
# notices are left out of the progress shown on stderr.
export QT_QPA_PLATFORM=offscreen
build-bench/bench/lumetra_bench "$@" \
    2> >(grep --line-buffered -v -e '^\[' -e '^QStandardPaths' >&2) \
    | tee build-bench/bench-results.md
