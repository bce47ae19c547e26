#!/usr/bin/env bash
# One clang build with AddressSanitizer and UndefinedBehaviorSanitizer runs the whole suite and the
# state fuzzer; a ThreadSanitizer build runs the thread-safety tests.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)

CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
    -DLUMETRA_SANITIZE=address,undefined -DLUMETRA_FUZZ=ON
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest -j"$jobs" --output-on-failure --timeout 900)
if [[ -x scripts/fuzz.sh ]]; then
    # A short, fixed run keeps CI inside its time; longer runs are for fuzzing sessions.
    bash scripts/fuzz.sh build-asan 3000
fi

# Only the host-level thread-safety tests run here: the unit tests' counting operator new
# cannot link beside ThreadSanitizer's own.
CC=clang CXX=clang++ cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DLUMETRA_SANITIZE=thread -DLUMETRA_FUZZ=OFF
cmake --build build-tsan -j"$jobs" --target lumetra_host_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
[[ -f tests/tsan.supp ]] && export TSAN_OPTIONS="$TSAN_OPTIONS suppressions=$PWD/tests/tsan.supp"

# A filter that selects nothing runs nothing and passes; that must not pass for a clean run.
tsan_filter='ThreadSafety*'
selected=$(build-tsan/tests/lumetra_host_tests --gtest_list_tests --gtest_filter="$tsan_filter" | grep -c '^  ' || true)
if [[ "$selected" -eq 0 ]]; then
    echo "sanitizers.sh: no host test matches '$tsan_filter'; the ThreadSanitizer stage has nothing to run" >&2
    exit 1
fi
build-tsan/tests/lumetra_host_tests --gtest_filter="$tsan_filter"
