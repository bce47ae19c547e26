/*
 * Runs the gtest suite under a JUCE GUI initialiser, unless an argument starting --leak-probe=
 * sends the process to runLeakProbe before either is set up.
 */
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "TestProbes.h"

int main (int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (juce::String (argv[i]).startsWith ("--leak-probe="))
            return runLeakProbe (juce::String (argv[i]).fromFirstOccurrenceOf ("=", false, false));

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
