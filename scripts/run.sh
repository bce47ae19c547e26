#!/usr/bin/env bash
# Builds the Release bundle, installs it to ~/.vst3, renders a short demo phrase through the host
# and takes two screenshots of the editor, the second with a destinations call-out open.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DLUMETRA_BUILD_TESTS=OFF
cmake --build build-release -j"$jobs" --target Lumetra_VST3 lumetra_host

bundle=build-release/Lumetra_artefacts/Release/VST3/Lumetra.vst3
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Lumetra.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "installed $HOME/.vst3/Lumetra.vst3"

# The plug-in's per-note diagnostic lines go to stderr; keep them out of the way.
build-release/tools/host/lumetra_host inspect "$HOME/.vst3/Lumetra.vst3" > build-release/inspect.txt 2> build-release/diagnostics.log
sed -n '1,9p' build-release/inspect.txt
build-release/tools/host/lumetra_host render "$HOME/.vst3/Lumetra.vst3" --demo --seconds 4 --out lumetra-demo.wav 2>> build-release/diagnostics.log

# The editor of the installed bundle, opened by the host in a window on a virtual display while
# the demo phrase plays, saved as a screenshot beside the demo.
xvfb-run -a -s "-screen 0 1600x900x24" \
    build-release/tools/host/lumetra_host editor "$HOME/.vst3/Lumetra.vst3" --screenshot lumetra-editor.png \
    2>> build-release/diagnostics.log
# Beside it, the editor with envelope 1's destinations call-out open: the host clicks its button
# (editor point 1183,20) before the screenshot.
xvfb-run -a -s "-screen 0 1600x900x24" \
    build-release/tools/host/lumetra_host editor "$HOME/.vst3/Lumetra.vst3" --callout 1183,20 \
    --screenshot lumetra-editor-callout.png 2>> build-release/diagnostics.log
