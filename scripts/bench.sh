#!/usr/bin/env bash
# Builds the Release bundle and the engine and editor benchmarks, runs them and prints the measured tables
# (markdown) on stdout, the build and the progress on stderr; a copy goes to build-bench/bench-results.md. Extra arguments go to the
# bench (lumetra_bench --help), and --seconds/--warmup/--repeats also to the editor's part, which
# runs the editor in a window under Xvfb; --no-editor leaves that part out, --editor-only runs
# only it. Not a test: the figures depend on the machine and its load.
set -euo pipefail
cd "$(dirname "$0")/.."

engine=1 editor=1 args=()
for a in "$@"; do
    case "$a" in
        --no-editor) editor=0 ;;
        --editor-only) engine=0 ;;
        *) args+=("$a") ;;
    esac
done

# The peer synthesiser is needed by the engine's part only.
if ((engine)); then bash scripts/setup.sh synthv1-lv2 >&2; else bash scripts/setup.sh >&2; fi

jobs=${BENCH_JOBS:-$(nproc)}
# Release code with debug information, so a profiler run on the bench (perf record, valgrind
# --tool=callgrind) can name source lines; -g leaves the generated code as it is.
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O3 -DNDEBUG -g" -DCMAKE_C_FLAGS_RELEASE="-O3 -DNDEBUG -g" \
    -DLUMETRA_BUILD_BENCH=ON -DLUMETRA_BUILD_TESTS=OFF -DLUMETRA_BUILD_HOST=ON >&2
cmake --build build-bench -j"$jobs" --target Lumetra_VST3 lumetra_bench lumetra_editor_bench >&2

# The peer links Qt and must not look for a display. The plug-ins' own diagnostic lines and Qt's
# notices are left out of the progress shown on stderr.
export QT_QPA_PLATFORM=offscreen
: > build-bench/bench-results.md
if ((engine)); then
    build-bench/bench/lumetra_bench ${args[@]+"${args[@]}"} \
        2> >(grep --line-buffered -v -e '^\[' -e '^QStandardPaths' >&2) \
        | tee -a build-bench/bench-results.md
fi

# Only the timing options concern the editor's part.
editor_args=()
for ((i = 0; i < ${#args[@]}; ++i)); do
    case "${args[i]}" in
        --seconds|--warmup|--repeats|--bundle) editor_args+=("${args[i]}" "${args[i + 1]:-}"); ((++i)) ;;
    esac
done
if ((editor)); then
    xvfb-run -a -s "-screen 0 1600x900x24" \
        build-bench/bench/lumetra_editor_bench ${editor_args[@]+"${editor_args[@]}"} \
        2> >(grep --line-buffered -v -e '^\[' >&2) \
        | tee -a build-bench/bench-results.md
fi
