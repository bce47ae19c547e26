/*
 * Checks which note numbers and channels the processor's single sound accepts once prepared, and
 * that each appliesTo query writes one line to the diagnostic log. These lines are collected
 * through DiagnosticLog::Capture.
 */
#include <gtest/gtest.h>

#include "core/PluginProcessor.h"
#include "engine/DiagnosticLog.h"
#include "engine/Sound.h"

TEST (Sound, AppliesToNotes0To126AndChannels1To16AsThePreparedProcessorBuildsIt)
{
    DiagnosticLog::Capture quietDiagnostics;
    LumetraAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    // The prepared processor must hold exactly one sound, which getSound (0) then returns.
    ASSERT_EQ (processor.synth.getNumSounds(), 1);
    auto sound = processor.synth.getSound (0);

    // Notes 0 to 126 are accepted and 127 is not; channels 1 to 16 are accepted. Values just
    // outside each range, including -1 and 128, must be rejected.
    const struct { int value; bool note, channel; } cases[] {
        { -1, false, false }, { 0, true, false }, { 1, true, true }, { 16, true, true },
        { 17, true, false }, { 126, true, false }, { 127, false, false }, { 128, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (sound->appliesToNote (c.value), c.note);
        EXPECT_EQ (sound->appliesToChannel (c.value), c.channel);
    }
}

TEST (Sound, EachQueryWritesItsLine)
{
    DiagnosticLog::Capture capture;
    juce::BigInteger notes, channels;
    notes.setBit (60);
    channels.setBit (3);
    Sound sound (notes, channels);

    EXPECT_TRUE (sound.appliesToNote (60));
    EXPECT_FALSE (sound.appliesToNote (-5));
    EXPECT_TRUE (sound.appliesToChannel (3));

    // The lines come in call order, and a rejected query such as note -5 still writes its line.
    EXPECT_EQ (capture.takeLines(), (std::vector<std::string> { "[appliesToNote] MidiNoteNumber: 60",
                                                                "[appliesToNote] MidiNoteNumber: -5",
                                                                "[appliesToChannel] MidiChannel: 3" }));
}
