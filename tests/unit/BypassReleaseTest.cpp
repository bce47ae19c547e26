// While the host bypasses the plug-in, JUCE's client calls processBlockBypassed instead of
// processBlock. Keys let go in that time must still release their notes.
#include <gtest/gtest.h>
#include "AllocationCounter.h"
#include "ProcessorHarness.h"
#include "TestVoices.h"
#include "engine/Voice.h"

using namespace level_voice_test;

namespace
{
using Events = std::vector<std::pair<int, juce::MidiMessage>>;

juce::MidiMessage cc (int number, int value, int channel = 1) { return juce::MidiMessage::controllerEvent (channel, number, value); }

// One bypassed block over a buffer full of noise, as JUCE's client would run it; returns the
// output and how many allocations the call made.
std::pair<juce::AudioBuffer<float>, std::size_t> processBypassed (ProcessorHarness& h, const Events& events)
{
    juce::AudioBuffer<float> buffer (h.processor.getTotalNumOutputChannels(), 512);
    juce::Random random (42);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

    juce::MidiBuffer midi;
    for (auto& [pos, m] : events)
        midi.addEvent (m, pos);

    AllocationCounter::Scope allocations;
    h.processor.processBlockBypassed (buffer, midi);
    return { buffer, allocations.count() };
}
} // namespace

TEST (Bypass, KeysLetGoWhileBypassedReleaseTheirNotesAndNewNotesStayOut)
{
    struct Case
    {
        const char* name;
        Events beforeBypass;    // after note 60 has started
        Events whileBypassed;   // note 64 starts here too, and must not sound later
    };

    const Case cases[] = {
        { "note-off", {}, { { 10, off (60) } } },
        { "note-on with velocity 0", {}, { { 10, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0) } } },
        { "all notes off", {}, { { 10, juce::MidiMessage::allNotesOff (1) } } },
        { "all sound off", {}, { { 10, juce::MidiMessage::allSoundOff (1) } } },
        { "sustain pedal up", { { 0, cc (64, 127) }, { 5, off (60) } }, { { 10, cc (64, 0) } } },
        { "sostenuto pedal up", { { 0, cc (66, 127) }, { 5, off (60) } }, { { 10, cc (66, 0) } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness h;
        h.useVoices<LevelVoice> (8);

        h.process (512, { { 0, on (60) } });
        EXPECT_GT (peak (h.process (512, c.beforeBypass)), 0.5f * LevelVoice::level) << "the note must sound before the bypass";

        auto whileBypassed = c.whileBypassed;
        whileBypassed.emplace_back (20, on (64));
        const auto [bypassed, allocations] = processBypassed (h, whileBypassed);

        EXPECT_EQ (peak (bypassed), 0.0f) << "the bypassed output is JUCE's: cleared";
        EXPECT_EQ (allocations, 0u);
        EXPECT_EQ (activeVoices (h.processor), 0);
        EXPECT_EQ (h.processor.synth.getHeldNotes().size(), 0);

        // The oversampler's filters need a moment to settle from the held level to silence.
        h.process (512);
        EXPECT_LT (peak (h.process (512)), 1.0e-5f);
    }
}

TEST (Bypass, ReleasingTheNewestKeyInMonoModeBringsBackTheKeyStillHeld)
{
    ProcessorHarness h;
    *h.processor.voicingParameters.monophonic = true;
    h.process (512);
    h.useVoices<LevelVoice> (1);

    h.process (512, { { 0, on (60) }, { 100, on (62) } });
    ASSERT_EQ (h.processor.synth.getVoice (0)->getCurrentlyPlayingNote(), 62);

    processBypassed (h, { { 0, off (62) } });

    EXPECT_EQ (h.processor.synth.getVoice (0)->getCurrentlyPlayingNote(), 60);
    EXPECT_GT (peak (h.process (512)), 0.5f * LevelVoice::level);

    processBypassed (h, { { 0, off (60) } });
    h.process (512);
    EXPECT_LT (peak (h.process (512)), 1.0e-5f);
}

TEST (Bypass, KeysPressedAndLetGoWhileBypassedLeaveLegatoGlideToTheKeyStillHeld)
{
    ProcessorHarness h;
    auto& p = h.processor;
    *p.voicingParameters.monophonic = true;
    *p.glideParameters.mode = p.glideParameters.mode->choices.indexOf ("Legato");
    *p.glideParameters.time = 300.0f;

    h.process (512, { { 0, on (60) } });

    // The synthesiser never sees 64 pressed, only let go.
    processBypassed (h, { { 10, on (64) }, { 20, off (64) } });
    EXPECT_EQ (p.synth.getPressedKeyCount(), 1);

    h.process (512, { { 0, on (67) } });
    auto* voice = dynamic_cast<Voice*> (p.synth.getVoice (0));
    ASSERT_NE (voice, nullptr);
    EXPECT_EQ (voice->getCurrentlyPlayingNote(), 67);
    EXPECT_EQ (p.synth.getPressedKeyCount(), 2);
    EXPECT_EQ (voice->glideTime, p.glideParameters.time->get()) << "67 must glide from 60, still held";
}

// A key of the on-screen keyboard let go while bypassed releases its note too; one pressed then
// stays out, and nothing is left in the block's MIDI.
TEST (Bypass, OnScreenKeyboardReleasesReachTheSynthesiserAndItsNewNotesStayOut)
{
    ProcessorHarness h;
    h.useVoices<LevelVoice> (8);
    auto& keyboard = h.processor.keyboardState;

    keyboard.noteOn (1, 60, 1.0f);
    h.process (512);
    ASSERT_EQ (activeVoices (h.processor), 1);

    keyboard.noteOff (1, 60, 0.0f);
    keyboard.noteOn (1, 64, 1.0f);
    juce::AudioBuffer<float> buffer (h.processor.getTotalNumOutputChannels(), 512);
    juce::MidiBuffer midi;
    midi.addEvent (on (67), 0);
    h.processor.processBlockBypassed (buffer, midi);

    EXPECT_EQ (activeVoices (h.processor), 0);
    EXPECT_TRUE (midi.isEmpty());
    h.process (512);
    EXPECT_EQ (activeVoices (h.processor), 0) << "keys pressed while bypassed never sound";
}
