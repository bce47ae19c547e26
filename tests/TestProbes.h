#pragma once

#include <juce_core/juce_core.h>

// Child-process entry points for behaviour that shows only when a process ends.
int runLeakProbe (const juce::String& mode);
