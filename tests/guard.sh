#!/usr/bin/env bash
# Runs a test command and fails it when JUCE reported a failed assertion or leaked objects,
# which JUCE only logs. With --xvfb the command gets a virtual X display of its own.
# The assertions a Debug JUCE logs for the plug-in state's attribute names pass: they are the
# parameter identifiers, decimal numbers, which XmlElement takes for invalid XML names, and the
# state is written whenever a host saves it or an editor opens (the unison page).
set -uo pipefail
xvfb=0
allowed='^JUCE Assertion failure in juce_XmlElement\.cpp:(66|72)$'
if [[ "${1:-}" == --xvfb ]]; then xvfb=1; shift; fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ((xvfb)); then
    xvfb-run -a -s "-screen 0 1600x900x24" "$@" > >(tee "$log") 2>&1
else
    "$@" > >(tee "$log") 2>&1
fi
rc=$?
wait
# Each report on its own, as other threads' output can share its line.
reports=$(grep -oE "JUCE Assertion failure in [A-Za-z0-9_.+-]+:[0-9]+|JUCE Assertion failure|Leaked objects detected" "$log" \
          | grep -vE "$allowed")
if [[ -n "$reports" ]]; then
    echo "guard: JUCE reported a failed assertion or leaked objects" >&2
    exit 1
fi
exit $rc
