/*
 * Checks, for each of eight modulation sources, that the slots returned by depthParameters hold a
 * depth parameter for every destination except the source's own targets. sourceCases gives each
 * source's display name, the identifier of its first depth and the destination indices it may not
 * modulate. The test walks targetNames in order, expecting null at those indices. Every other slot
 * must carry the next consecutive numeric identifier and a name of the form source > target,
 * compared without case.
 */
#include <gtest/gtest.h>

#include "core/DepthParameters.h"
#include "core/PluginProcessor.h"

#include <set>

namespace
{
// The destination order as the parameter names spell the targets.
const char* const targetNames[numDestinations] = {
    "Oscillator 1 Transpose", "Oscillator 1 Phase", "Oscillator 1 Shape", "Oscillator 1 Modulation", "Oscillator 1 Pan", "Oscillator 1 Level",
    "Oscillator 2 Transpose", "Oscillator 2 Phase", "Oscillator 2 Shape", "Oscillator 2 Modulation", "Oscillator 2 Pan", "Oscillator 2 Level",
    "Oscillator 3 Transpose", "Oscillator 3 Phase", "Oscillator 3 Pan", "Oscillator 3 Level",
    "Oscillator 4 Cutoff", "Oscillator 4 Pan", "Oscillator 4 Level",
    "Drive Gain",
    "Filter Cutoff", "Filter Resonance", "Filter Gain", "Filter Mix",
    "Envelope 1 Level",
    "Envelope 2 Level",
    "LFO 1 Pulsewidth", "LFO 1 Frequency", "LFO 1 Level",
    "LFO 2 Pulsewidth", "LFO 2 Frequency", "LFO 2 Level"
};

// One row per source. slots is a captureless lambda converted to a function pointer, so the table
// stays a plain const array.
struct SourceCase
{
    const char* source;
    int firstIdentifier;
    // Indices into targetNames that stay empty. For example, LFO 1 lists 26 to 28, its own
    // pulsewidth, frequency and level.
    std::set<int> ownTargets;
    DepthSlots (*slots) (LumetraAudioProcessor&);
};

const SourceCase sourceCases[] = {
    { "Envelope 1", 52, { 24 }, [] (LumetraAudioProcessor& p) { return depthParameters (p.envelope1Parameters); } },
    { "Envelope 2", 90, { 25 }, [] (LumetraAudioProcessor& p) { return depthParameters (p.envelope2Parameters); } },
    { "LFO 1", 131, { 26, 27, 28 }, [] (LumetraAudioProcessor& p) { return depthParameters (p.lfo1Parameters); } },
    { "LFO 2", 170, { 29, 30, 31 }, [] (LumetraAudioProcessor& p) { return depthParameters (p.lfo2Parameters); } },
    { "Velocity", 225, {}, [] (LumetraAudioProcessor& p) { return depthParameters (p.velocityParameters); } },
    { "Aftertouch", 257, {}, [] (LumetraAudioProcessor& p) { return depthParameters (p.aftertouchParameters); } },
    { "Controller 1", 290, {}, [] (LumetraAudioProcessor& p) { return depthParameters (p.controller1Parameters); } },
    { "Controller 2", 323, {}, [] (LumetraAudioProcessor& p) { return depthParameters (p.controller2Parameters); } },
};
} // namespace

// Every source's slots hold its depths in destination order, by name and by identifier, with
// nothing at its own targets.
TEST (DepthParameters, EverySourceInDestinationOrder)
{
    LumetraAudioProcessor processor;

    for (const auto& c : sourceCases)
    {
        SCOPED_TRACE (c.source);
        const auto slots = c.slots (processor);
        // Advances only on filled slots, so a skipped own target uses no number. For Envelope 1,
        // indices 0 to 23 expect 52 to 75, index 24 is null and index 25 expects 76.
        int expectedIdentifier = c.firstIdentifier;

        for (int k = 0; k < numDestinations; ++k)
        {
            SCOPED_TRACE (k);

            if (c.ownTargets.count (k) != 0)
            {
                EXPECT_EQ (slots[(size_t) k], nullptr);
                continue;
            }

            // A missing slot ends the test here, before the dereferences below.
            ASSERT_NE (slots[(size_t) k], nullptr);
            EXPECT_EQ (slots[(size_t) k]->getParameterID(), juce::String (expectedIdentifier++));
            // Several names write the target's control in lower case.
            EXPECT_TRUE (slots[(size_t) k]->name.equalsIgnoreCase (juce::String (c.source) + " > " + targetNames[k]))
                << slots[(size_t) k]->name;
        }
    }
}
