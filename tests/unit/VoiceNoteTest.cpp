/*
 * Tests how a voice starts notes and responds to MIDI input. Each test writes processor parameters
 * by assigning through their pointers, starts a note with the fixture's start helper or with
 * startNote directly, then checks the voice's public fields. Where envelope state matters, render
 * advances the voice first. The last test uses DiagnosticLog::Capture to record the lines each
 * handler writes and compares them in call order.
 */
#include "VoiceTestFixture.h"
#include "engine/DiagnosticLog.h"

#include <cmath>

using VoiceNote = VoiceTestFixture;

TEST_F (VoiceNote, StartSetsPitchAndVelocityLevelsAndTheJumpFromThePreviousNote)
{
    *processor.envelope1Parameters.sensitivity = 0.5f;
    *processor.envelope2Parameters.sensitivity = 0.0f;
    // Read back through get() so the expectation uses the value the parameter actually holds.
    const float s1 = processor.envelope1Parameters.sensitivity->get();

    start (69, 0.5f);

    // Note 69 is 440 Hz, so the increment is 2π·440/voiceRate radians per sample.
    EXPECT_NEAR (voice->phaseIncrement, 2.0 * juce::MathConstants<double>::pi * 440.0 / voiceRate, 1e-7);
    EXPECT_EQ (voice->noteNumber, 69.0f);
    EXPECT_EQ (voice->velocity, 0.5f);
    // With s1 = 0.5 and velocity 0.5, the level is 0.25 + 0.5 = 0.75. Envelope 2 has sensitivity
    // 0, so its level is 1 for any velocity.
    EXPECT_FLOAT_EQ (voice->envelope1VelocityLevel, 0.5f * s1 + (1.0f - s1));
    // A first note's jump equals its whole level, so the jump is measured from zero.
    EXPECT_FLOAT_EQ (voice->envelope1LevelJump, voice->envelope1VelocityLevel);
    EXPECT_EQ (voice->envelope2VelocityLevel, 1.0f);

    // The next note's jump is measured from the level of the note stopped before it.
    const float previous = voice->envelope1VelocityLevel;
    voice->stopNote (0.0f, true);
    start (72, 1.0f);
    // The new level is 1.0 (velocity 1), so the jump is 1.0 − 0.75 = 0.25.
    EXPECT_FLOAT_EQ (voice->envelope1LevelJump, 1.0f - previous);
    // Envelope 2's level stays at 1 for both notes, so its jump is zero.
    EXPECT_EQ (voice->envelope2LevelJump, 0.0f);
}

TEST_F (VoiceNote, StartWithoutOurSoundChangesNothing)
{
    // A sound of a different type, which the voice must not treat as its own.
    struct OtherSound : juce::SynthesiserSound
    {
        bool appliesToNote (int) override { return true; }
        bool appliesToChannel (int) override { return true; }
    };
    juce::SynthesiserSound::Ptr other (new OtherSound());

    // Both a null sound and a foreign sound must leave the voice untouched.
    for (auto* s : { (juce::SynthesiserSound*) nullptr, other.get() })
    {
        // startNote's arguments are note, velocity, sound, wheel, controller number, controller
        // value, pressed keys and previous note, as the diagnostic test's expected lines name
        // them.
        voice->startNote (60, 1.0f, s, 0, 0, 0, 2, 0);
        EXPECT_EQ (voice->phaseIncrement, 0.0f);
        EXPECT_EQ (voice->pitchBend, 0.0f);
        EXPECT_TRUE (voice->envelope1.isIdle());
    }
}

TEST_F (VoiceNote, PitchBendFollowsTheWheelAndTheBendRanges)
{
    struct Case { int wheel; float up, down, expected; };
    // Wheel 0 gives the full down range and 8192 is the centre. 16383 gives up·8191/8192. 12288 is
    // 8192 + 4096, half of the up range of 12, so 6.
    const Case cases[] = {
        { 0, 2.0f, -2.0f, -2.0f },
        { 16383, 2.0f, -2.0f, 2.0f * 8191.0f / 8192.0f },
        { 8192, 2.0f, -2.0f, 0.0f },
        { 0, 2.0f, 5.0f, 5.0f },          // a positive downward range raises the pitch
        { 12288, 12.0f, -2.0f, 6.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.wheel);
        *processor.pitchwheelParameters.pitchBendUp = c.up;
        *processor.pitchwheelParameters.pitchBendDown = c.down;

        start (60, 1.0f, c.wheel);
        EXPECT_FLOAT_EQ (voice->pitchBend, c.expected);

        // The wheel handler reads the ranges anew.
        voice->pitchWheelMoved (8192);
        EXPECT_EQ (voice->pitchBend, 0.0f);
        voice->pitchWheelMoved (c.wheel);
        EXPECT_FLOAT_EQ (voice->pitchBend, c.expected);
    }
}

TEST_F (VoiceNote, StartKeepsAControllerValueOnlyWhenItWasTheChannelsLastController)
{
    struct Case { int cc1, cc2, lastNumber, lastValue; float expected1, expected2; };
    // Controller values are divided by 128: 64 gives 0.5, 127 gives 0.9921875 and 32 gives 0.25.
    // When both settings name the same CC, both controllers take the value.
    const Case cases[] = {
        { 1, 2, 1, 64, 0.5f, 0.0f },
        { 1, 2, 2, 127, 0.0f, 0.9921875f },
        { 1, 2, 64, 127, 0.0f, 0.0f },     // the sustain pedal came last
        { 64, 2, 64, 127, 0.9921875f, 0.0f },
        { 0, 2, 0, 32, 0.25f, 0.0f },      // CC# 0 follows bank select
        { 7, 7, 7, 96, 0.75f, 0.75f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.lastNumber);
        *processor.controller1Parameters.ccNumber = c.cc1;
        *processor.controller2Parameters.ccNumber = c.cc2;
        // Preset to a nonzero value, so an expected zero proves that start overwrote it.
        voice->controller1Value = voice->controller2Value = 0.3f;

        start (60, 1.0f, 8192, c.lastNumber, c.lastValue);
        EXPECT_EQ (voice->controller1Value, c.expected1);
        EXPECT_EQ (voice->controller2Value, c.expected2);
    }
}

TEST_F (VoiceNote, ControllerAndPressureHandlersSetTheirSources)
{
    *processor.controller1Parameters.ccNumber = 1;
    *processor.controller2Parameters.ccNumber = 74;
    start();

    // CC 1 at 64 gives 64/128 = 0.5 and CC 74 at 32 gives 32/128 = 0.25.
    voice->controllerMoved (1, 64);
    voice->controllerMoved (74, 32);
    EXPECT_EQ (voice->controller1Value, 0.5f);
    EXPECT_EQ (voice->controller2Value, 0.25f);

    // CC 11 matches neither setting, so both values stay as they were.
    voice->controllerMoved (11, 127);
    EXPECT_EQ (voice->controller1Value, 0.5f);
    EXPECT_EQ (voice->controller2Value, 0.25f);

    voice->channelPressureChanged (127);
    // Channel pressure uses the same /128 scaling: 127 gives 0.9921875.
    EXPECT_EQ (voice->aftertouch, 0.9921875f);
    voice->channelPressureChanged (0);
    EXPECT_EQ (voice->aftertouch, 0.0f);
}

TEST_F (VoiceNote, GlideTimeFollowsTheModeAndIgnoresTimesBelowFiftyMicroseconds)
{
    auto& glide = processor.glideParameters;
    *glide.time = 300.0f;
    const float t = glide.time->get();

    // "Always": a voice's first note does not glide, every later one does.
    *glide.mode = 0;
    start (60);
    EXPECT_EQ (voice->glideTime, 0.0f);
    start (64);
    EXPECT_EQ (voice->glideTime, t);

    // "Legato": only while another key is held.
    *glide.mode = 1;
    // The last argument is the number of pressed keys; 1 means only this key is down.
    start (60, 1.0f, 8192, 0, 0, 1);
    EXPECT_EQ (voice->glideTime, 0.0f);
    start (64, 1.0f, 8192, 0, 0, 2);
    EXPECT_EQ (voice->glideTime, t);

    *glide.time = 0.03f;
    // This guards that the parameter holds a nonzero value, so a glide time of zero below comes
    // from the threshold. 0.03 ms is 30 µs, under the 50 µs limit.
    ASSERT_GT (glide.time->get(), 0.0f);
    start (67, 1.0f, 8192, 0, 0, 2);
    EXPECT_EQ (voice->glideTime, 0.0f);

    *glide.time = 0.06f;
    // 0.06 ms is 60 µs, above the limit, so the glide time is kept.
    start (67, 1.0f, 8192, 0, 0, 2);
    EXPECT_EQ (voice->glideTime, glide.time->get());
}

TEST_F (VoiceNote, RandomStartOffsetsSpreadOverTheRandomizeRange)
{
    auto& unison = processor.unisonParameters;
    *unison.oscillator1Voices = 16;

    struct Case { float randomize, lowest, highest; };
    // A randomize amount r places each offset in [1 − r, 1): 0.5 gives [0.5, 1) and 1 gives [0,
    // 1). At 0 every offset is exactly 1.
    for (const auto c : { Case { 0.0f, 1.0f, 1.0f }, Case { 0.5f, 0.5f, 1.0f }, Case { 1.0f, 0.0f, 1.0f } })
    {
        SCOPED_TRACE (c.randomize);
        *unison.oscillator1Randomize = c.randomize;
        // A sentinel value, so the test can see which slots start wrote.
        std::fill (std::begin (voice->oscillator1RandomPhases), std::end (voice->oscillator1RandomPhases), -7.0f);

        start();

        for (int i = 0; i < 16; ++i)
        {
            if (c.randomize == 0.0f)
            {
                EXPECT_EQ (voice->oscillator1RandomPhases[i], 1.0f);
            }
            else
            {
                EXPECT_GE (voice->oscillator1RandomPhases[i], c.lowest);
                EXPECT_LT (voice->oscillator1RandomPhases[i], c.highest);
            }
        }

        // Only the first 16 slots, one per unison voice, may change.
        EXPECT_EQ (voice->oscillator1RandomPhases[16], -7.0f); // beyond the voice count
    }

    const auto* offsets = voice->oscillator1RandomPhases;
    // After the last case (randomize 1), the 16 offsets must not all be equal.
    EXPECT_FALSE (std::all_of (offsets + 1, offsets + 16, [&] (float x) { return x == offsets[0]; }));
}

TEST_F (VoiceNote, AnOscillatorThatIsOffKeepsItsOffsets)
{
    *processor.oscillator1Parameters.power = false;
    *processor.oscillator2Parameters.power = true;
    *processor.unisonParameters.oscillator2Randomize = 0.0f;
    // A marker in the switched-off oscillator's first slot, which must survive start.
    voice->oscillator1RandomPhases[0] = 0.25f;

    start();

    EXPECT_EQ (voice->oscillator1RandomPhases[0], 0.25f);
    EXPECT_EQ (voice->oscillator2RandomPhases[0], 1.0f);
}

TEST_F (VoiceNote, EveryStartTriggersTheEnvelopesOutsideMonophonicLegato)
{
    *processor.envelope2Parameters.power = true;
    start();
    render (64);
    // The test needs the envelope in sustain, so that a later attack state shows a real retrigger.
    ASSERT_EQ (voice->envelope1.getState(), AdsrEnvelope::sustainState);

    // Cleared flags and nonzero fade-ins make the restart's resets visible.
    voice->lfo1ResetPending = voice->lfo2ResetPending = false;
    voice->lfo1FadeIn = voice->lfo2FadeIn = 0.5f;

    // A voice taken over without tail-off restarts its envelopes from the release.
    voice->stopNote (0.0f, false);
    EXPECT_TRUE (voice->envelope1.isReleasing());
    start (64);

    EXPECT_EQ (voice->envelope1.getState(), AdsrEnvelope::attackState);
    EXPECT_EQ (voice->envelope2.getState(), AdsrEnvelope::attackState);
    EXPECT_TRUE (voice->lfo1ResetPending && voice->lfo2ResetPending);
    EXPECT_EQ (voice->lfo1FadeIn, 0.0f);
    EXPECT_EQ (voice->lfo2FadeIn, 0.0f);
    // Outside monophonic legato this flag stays false even though the envelopes restart.
    EXPECT_FALSE (voice->envelopesTriggered);
}

TEST_F (VoiceNote, MonophonicLegatoDoesNotRetriggerUntilATailOff)
{
    *processor.voicingParameters.monophonic = true;
    *processor.voicingParameters.legato = true;
    *processor.envelope2Parameters.power = true;

    start (60);
    EXPECT_TRUE (voice->envelopesTriggered);
    render (64);
    ASSERT_EQ (voice->envelope1.getState(), AdsrEnvelope::sustainState);
    voice->lfo1FadeIn = 0.5f;

    // A new note takes the voice over: stopped without tail-off, started again.
    voice->stopNote (0.0f, false);
    // Under monophonic legato, a stop without tail-off frees the note (−1) but leaves both
    // envelopes sustaining.
    EXPECT_EQ (voice->envelope1.getState(), AdsrEnvelope::sustainState);
    EXPECT_EQ (voice->envelope2.getState(), AdsrEnvelope::sustainState);
    EXPECT_EQ (voice->getCurrentlyPlayingNote(), -1);
    EXPECT_FALSE (voice->lfo1ResetPending);

    start (64);
    EXPECT_EQ (voice->envelope1.getState(), AdsrEnvelope::sustainState);
    // The fade-in is untouched, so the legato note continues the LFOs rather than restarting them.
    EXPECT_EQ (voice->lfo1FadeIn, 0.5f);
    EXPECT_FALSE (voice->lfo1ResetPending);

    // Releasing the last key ends the legato phrase; the next note starts afresh.
    voice->stopNote (0.0f, true);
    EXPECT_TRUE (voice->envelope1.isReleasing());
    EXPECT_FALSE (voice->envelopesTriggered);
    start (67);
    EXPECT_EQ (voice->envelope1.getState(), AdsrEnvelope::attackState);
    EXPECT_EQ (voice->lfo1FadeIn, 0.0f);
}

TEST_F (VoiceNote, HandlersAndNoteEventsWriteTheirDiagnosticLines)
{
    *processor.controller1Parameters.ccNumber = 7;
    *processor.controller2Parameters.ccNumber = 7;

    // Captures the diagnostic lines written while it exists, in order.
    DiagnosticLog::Capture capture;

    voice->startNote (60, 0.5f, sound.get(), 16383, 1, 64, 2, 57);
    voice->pitchWheelMoved (8192);
    // Both controllers are set to CC 7, so this single call is expected to write two lines.
    voice->controllerMoved (7, 100);
    voice->controllerMoved (8, 100);   // matches neither setting: no line
    voice->channelPressureChanged (127);
    voice->stopNote (0.0f, true);
    voice->stopNote (0.0f, false);
    // A null sound changes nothing, yet the call is still logged.
    voice->startNote (61, 1.0f, nullptr, 8192, 0, 0, 1, 60);

    // Floating-point values are written in the framework's form of a float.
    const auto real = [] (float x) { return juce::String (x).toStdString(); };
    const std::vector<std::string> expected {
        "[StartNote] midiNoteNumber: 60, velocity: " + real (0.5f) + ", currentPitchWheelPosition: 16383, "
        "currentControllerNumber: 1, currentControllerValue: 64, numberOfPressedKeys: 2, previousNote: 57",
        "[pitchWheelMoved] pitchWheelValue: " + real (8192.0f),
        "[controllerMoved] newControllerNumber: 7, newControllerValue: 100",
        "[controllerMoved] newControllerNumber: 7, newControllerValue: 100",
        "[channelPressureChanged] newChannelPressureValue: " + real (127.0f),
        "[stopNote] allowTailOff: 1",
        "[stopNote] allowTailOff: 0",
        "[StartNote] midiNoteNumber: 61, velocity: " + real (1.0f) + ", currentPitchWheelPosition: 8192, "
        "currentControllerNumber: 0, currentControllerValue: 0, numberOfPressedKeys: 1, previousNote: 60",
    };
    // takeLines returns every captured line, and the list must match exactly, order included.
    EXPECT_EQ (capture.takeLines(), expected);
}
