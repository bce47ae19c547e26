#!/usr/bin/env bash
# Runs the state fuzzer for a fixed number of inputs over a copy of the seed corpus, so the
# committed corpus stays as it is. Exits non-zero when the fuzzer finds a failing input; the
# input is kept in BUILD_DIR/fuzz-artifacts.
#
#   CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
#       -DLUMETRA_SANITIZE=address,undefined -DLUMETRA_FUZZ=ON
#   cmake --build build-asan --target lumetra_state_fuzzer
#   scripts/fuzz.sh build-asan [RUNS]
set -euo pipefail

build=${1:?usage: scripts/fuzz.sh BUILD_DIR [RUNS]}
runs=${2:-20000}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
fuzzer="$build/fuzz/lumetra_state_fuzzer"

if [[ ! -x "$fuzzer" ]]; then
    echo "fuzz.sh: no fuzzer at $fuzzer (configure with -DLUMETRA_FUZZ=ON, build lumetra_state_fuzzer)" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$root/fuzz/corpus" "$work/corpus"
mkdir -p "$build/fuzz-artifacts"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# A fixed seed keeps a run repeatable; the inputs grow up to twice the largest real state block.
# The target's own stderr is closed: JUCE writes a line for every attribute name it asserts on,
# while libFuzzer's and the sanitizers' reports still come through.
set +e
"$fuzzer" -runs="$runs" -seed=1 -max_len=16384 -timeout=30 -close_fd_mask=2 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/" "$work/corpus"
status=$?
set -e
echo "fuzz.sh: $runs inputs, exit $status"
exit $status
