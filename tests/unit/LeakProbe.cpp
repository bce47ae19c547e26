/*
 * Builds processors inside a JUCE GUI initialiser for the named mode, either two that are deleted
 * or one left undeleted; any other mode returns 2.
 */
#include "TestProbes.h"
#include "core/PluginProcessor.h"

int runLeakProbe (const juce::String& mode)
{
    juce::ScopedJuceInitialiser_GUI juce;

    if (mode == "two-deleted")
    {
        auto a = std::make_unique<LumetraAudioProcessor>();
        auto b = std::make_unique<LumetraAudioProcessor>();
        return 0;
    }

    if (mode == "one-leaked")
    {
        new LumetraAudioProcessor();
        return 0;
    }

    return 2;
}
