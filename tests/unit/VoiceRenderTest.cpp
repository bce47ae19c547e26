/*
 * Tests a voice's note lifecycle and block rendering: when a released note ends and frees its
 * voice, silence with envelope 1 off, level smoothing, channel limits, phase wrapping and reset,
 * allocation, and lazy delay-buffer sizing. Most tests attach a SampleRecorder as the voice's
 * sampleObserver and inspect one entry per rendered voice sample.
 */
#include "VoiceTestFixture.h"
#include "AllocationCounter.h"
#include "ProcessorHarness.h"

#include <cmath>

using VoiceRender = VoiceTestFixture;

namespace
{
// Returns the synth's voice 0 as a Voice reference.
Voice& firstVoice (LumetraAudioProcessor& p)
{
    return *dynamic_cast<Voice*> (p.synth.getVoice (0));
}

// Samples from the release's start until its curve, from a level of 1, is at most 0.005.
int releaseStepsToNoteEnd (float releaseMilliseconds, double rate)
{
    // step is the per-sample rise of a linear ramp lasting the release time. endRamp is the ramp
    // value whose power with the given exponent equals 0.005. For 10 ms at 88200 Hz, step is
    // 1/882, endRamp is about 0.108, and the result is ceil(786.9) = 787.
    const double step = 1.0 / (releaseMilliseconds * 0.001 * rate);
    const double endRamp = std::pow (0.005, 1.0 / 2.3784142402328);
    return (int) std::ceil ((1.0 - endRamp) / step);
}
} // namespace

TEST (VoiceLifecycle, ANoteEndsAtTheSampleItsReleaseFallsToTheEndLevelAndFreesItsVoice)
{
    ProcessorHarness h (44100.0, 512);
    *h.processor.envelope1Parameters.release = 10.0f;
    // The expected count uses the value the parameter stores, not the literal written to it.
    const float release = h.processor.envelope1Parameters.release->get();

    auto& voice = firstVoice (h.processor);
    SampleRecorder recorder;
    voice.sampleObserver = &recorder;

    h.process (512, { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) } });
    ASSERT_TRUE (voice.isVoiceActive());
    // The note-off falls at sample 100 of the second block.
    h.process (512, { { 100, juce::MidiMessage::noteOff (1, 60) } });

    // Up to ten further blocks are processed, stopping early once the voice frees itself.
    for (int block = 0; block < 10 && voice.isVoiceActive(); ++block)
        h.process (512);

    ASSERT_FALSE (voice.isVoiceActive());
    EXPECT_EQ (voice.phaseIncrement, 0.0f);

    // Two oversampled blocks of 1024 before the release, then the release itself.
    const auto& e = recorder.entries;
    const auto firstReleased = std::find_if (e.begin(), e.end(), [] (auto& x) { return x.envelope1Releasing; }) - e.begin();
    // Each host sample is two voice samples, so the note-off at host sample 100 of the second
    // block lands 200 entries into the second 1024-entry block.
    EXPECT_EQ (firstReleased, 1024 + 200);

    const int released = (int) e.size() - (int) firstReleased;
    // The released entries number one more than the computed step count.
    const int expected = releaseStepsToNoteEnd (release, 2.0 * h.sampleRate) + 1;
    EXPECT_EQ (released, expected);
    // These two checks pin the end to the first sample at or below the end level.
    EXPECT_LE (e.back().envelope1Output, 0.005f);
    EXPECT_GT (e[e.size() - 2].envelope1Output, 0.005f);

    // The freed voice adds nothing more.
    const auto count = e.size();
    // A freed voice must not call its observer again.
    h.process (512);
    EXPECT_EQ (recorder.entries.size(), count);
}

TEST (VoiceLifecycle, WithEnvelopeOneOffANoteEndsSilentlyAtItsFirstSample)
{
    ProcessorHarness h (44100.0, 512);
    *h.processor.envelope1Parameters.power = false;

    auto& voice = firstVoice (h.processor);
    SampleRecorder recorder;
    voice.sampleObserver = &recorder;

    h.process (512, { { 10, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127) } });

    // The note records a single sample at amplitude 0 and frees the voice on that same sample.
    ASSERT_EQ (recorder.entries.size(), 1u);
    EXPECT_EQ (recorder.entries[0].amplitude, 0.0f);
    EXPECT_FALSE (voice.isVoiceActive());
    EXPECT_EQ (voice.phaseIncrement, 0.0f);
}

TEST_F (VoiceRender, ASilentVoiceAddsNothingButKeepsItsSmoothersOnTarget)
{
    *processor.envelope1Parameters.level = 0.25f;
    const float level = processor.envelope1Parameters.level->get();

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    // A marker sample shows whether the voice overwrites or clears the buffer.
    buffer.setSample (0, 3, 0.5f);

    // Even with no note sounding, rendering must move the level smoother's target to the
    // parameter.
    voice->renderNextBlock (buffer, 0, 64);
    EXPECT_EQ (voice->smoothedEnvelope1Level.getTargetValue(), level);

    start();
    // Zero-length calls, at start 0 and at start 64, must neither write nor step the envelope.
    voice->renderNextBlock (buffer, 0, 0);
    voice->renderNextBlock (buffer, 64, 0);
    EXPECT_EQ (buffer.getSample (0, 3), 0.5f);
    EXPECT_EQ (buffer.getMagnitude (1, 0, 64), 0.0f);
    EXPECT_EQ (voice->envelope1.getState(), AdsrEnvelope::attackState); // nothing was stepped
}

TEST_F (VoiceRender, ALevelChangeBetweenBlocksRampsLinearlyOverTheSmoothingTime)
{
    struct Case { double rate; int rampLength; };
    // Both ramp lengths come to about 22.04 ms at their rate: 1944 / 88200 and 2116 / 96000.
    for (const auto c : { Case { 88200.0, 1944 }, Case { 96000.0, 2116 } })
    {
        SCOPED_TRACE (c.rate);
        *processor.envelope1Parameters.sensitivity = 0.0f;
        *processor.envelope1Parameters.level = 1.0f;
        voice = makeVoice (c.rate);
        start();
        render (1000); // past the attack and the first note's level jump

        *processor.envelope1Parameters.level = 0.25f;
        const float target = processor.envelope1Parameters.level->get();

        SampleRecorder recorder;
        voice->sampleObserver = &recorder;
        render (3000);

        const auto& e = recorder.entries;
        ASSERT_EQ (e.size(), 3000u);
        // step is the per-sample change that takes the level from 1 to the target over rampLength
        // samples.
        const double step = (target - 1.0) / c.rampLength;

        for (int i = 0; i < c.rampLength; ++i)
            ASSERT_NEAR (e[(size_t) i].amplitude, 1.0 + step * (i + 1), 2e-4) << i;

        // Two samples before the end, the value must still be more than half a step from the
        // target; from rampLength - 1 on, it must equal the target exactly.
        EXPECT_GT (std::abs (e[(size_t) c.rampLength - 2].amplitude - target), std::abs (step) / 2);
        for (size_t i = (size_t) c.rampLength - 1; i < e.size(); ++i)
            ASSERT_EQ (e[i].amplitude, target) << i;

        // A call shorter than the ramp: the next call starts at the new value.
        *processor.envelope1Parameters.level = 0.75f;
        recorder.entries.clear();
        render (100);
        // After 100 samples of a ramp about 2000 samples long, the level has moved only a little
        // from 0.25 and stays under 0.5.
        EXPECT_LT (recorder.entries.back().amplitude, 0.5f);
        recorder.entries.clear();
        render (10);
        EXPECT_EQ (recorder.entries.front().amplitude, processor.envelope1Parameters.level->get());
    }
}

TEST_F (VoiceRender, TheVoiceWritesOnlyTheFirstTwoChannels)
{
    start();

    for (const int numChannels : { 1, 3 })
    {
        SCOPED_TRACE (numChannels);
        juce::AudioBuffer<float> buffer (numChannels, 256);
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.125f, 256);

        // With three channels, the third must keep its fill value of 0.125 after rendering.
        voice->renderNextBlock (buffer, 0, 256);

        if (numChannels == 3)
        {
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ (buffer.getSample (2, i), 0.125f);
        }
    }
}

TEST_F (VoiceRender, PhasesWrapByWholeCycles)
{
    // With the oscillators and LFOs off nothing advances the phases; only the wrap moves them.
    *processor.oscillator1Parameters.power = false;
    *processor.unisonParameters.oscillator1Voices = 2;
    start();

    const float twoPi = Voice::twoPi;
    voice->oscillator1Phases[0] = twoPi + 0.5f;
    voice->oscillator1Phases[1] = 40.0f * twoPi + 1.0f;
    voice->oscillator1Phases[2] = 3.0f * twoPi;   // beyond the unison count: untouched
    voice->lfo1Phase = 100.0f;
    voice->lfo2Phase = twoPi;                     // not greater than 2 pi: stays

    render (1);

    // One 2π is subtracted exactly from the first phase.
    EXPECT_EQ (voice->oscillator1Phases[0], (twoPi + 0.5f) - twoPi);
    // Forty whole cycles also wrap down to about 1; the 1e-4 tolerance absorbs float rounding.
    EXPECT_NEAR (voice->oscillator1Phases[1], 1.0f, 1e-4);
    EXPECT_EQ (voice->oscillator1Phases[2], 3.0f * twoPi);
    EXPECT_NEAR (voice->lfo1Phase, std::fmod (100.0, 2.0 * juce::MathConstants<double>::pi), 1e-4);
    EXPECT_EQ (voice->lfo2Phase, twoPi);
}

TEST_F (VoiceRender, TheEndOfANoteClearsTheUnisonPhases)
{
    *processor.unisonParameters.oscillator1Voices = 3;
    start();
    render (16);
    // Four entries are filled, one past the three unison voices, to show where the reset stops.
    std::fill_n (voice->oscillator1Phases, 4, 1.0f);

    voice->stopNote (0.0f, true);  // release 0: idle after one step
    render (16);

    EXPECT_EQ (voice->phaseIncrement, 0.0f);
    EXPECT_EQ (voice->oscillator1Phases[0], 0.0f);
    EXPECT_EQ (voice->oscillator1Phases[2], 0.0f);
    // The entry beyond the unison count keeps its value.
    EXPECT_EQ (voice->oscillator1Phases[3], 1.0f);
}

TEST_F (VoiceRender, RenderingASoundingNoteAllocatesNothing)
{
    *processor.velocityParameters.oscillator1Level = 50.0f;
    *processor.lfo1Parameters.power = true;
    start();
    render (8);

    juce::AudioBuffer<float> buffer (2, 512);
    AllocationCounter::Scope scope;
    voice->renderNextBlock (buffer, 0, 512);
    EXPECT_EQ (scope.count(), 0u);
}

TEST_F (VoiceRender, TheDelayLinesAreSizedOnFirstUse)
{
    // Before prepareDelayBuffers the delay lines hold no samples.
    EXPECT_EQ (voice->delayBuffer1.length, 0);
    EXPECT_EQ (voice->delayBuffer1.buffer.getNumSamples(), 0);

    voice->prepareDelayBuffers();
    // Preparing gives both lines the same length and two channels each.
    EXPECT_EQ (voice->delayBuffer1.length, 97241);
    EXPECT_EQ (voice->delayBuffer2.buffer.getNumChannels(), 2);
    EXPECT_EQ (voice->delayBuffer2.buffer.getNumSamples(), 97241);
}
