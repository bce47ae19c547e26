/*
 * Tests how modulation sources reach their targets: contributions gather in modulationSums, and
 * each target's modulatedValues entry is its smoothed control value plus the scaled and limited
 * sum, read through takeModulatedValue, which also clears the sum. The cases cover velocity and
 * aftertouch routing, the behaviour with no routes, sums that gather while a stage is off, the
 * one-sample lag of later stages, and each target's scaling and limits.
 */
#include "VoiceTestFixture.h"

namespace T = ModulationTarget;
using VoiceRouting = VoiceTestFixture;

TEST_F (VoiceRouting, VelocityOnOscillatorLevelGivesTheVelocityAsLevel)
{
    *processor.velocityParameters.oscillator1Level = 100.0f;
    *processor.oscillator1Parameters.level = 0.0f;

    // Each velocity starts a new note on the same voice and reads the first sample.
    for (const float velocity : { 1.0f, 0.5f, 0.0f })
    {
        SCOPED_TRACE (velocity);
        start (60, velocity);
        render (1);
        EXPECT_EQ (voice->modulatedValues[T::oscillator1Level], velocity);
        // Reading the target must also clear its sum.
        EXPECT_EQ (voice->modulationSums[T::oscillator1Level], 0.0f);
    }
}

TEST_F (VoiceRouting, SourcesOnOneTargetAddBeforeTheLimit)
{
    struct Case { float velocityDepth, aftertouchDepth, expected; };
    // Each depth point adds 0.01 of its source, and the limit applies only after all sources add:
    // both at +100 would reach 0.5 + 2 and clip to 1, while opposite depths nearly cancel and
    // leave the pan just above 0.5.
    const Case cases[] = {
        { 100.0f, 100.0f, 1.0f },
        { -100.0f, -100.0f, 0.0f },
        { 100.0f, -100.0f, 0.5f + 0.01f * (100.0f - 99.21875f) },
    };

    *processor.oscillator1Parameters.pan = 0.5f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        *processor.velocityParameters.oscillator1Pan = c.velocityDepth;
        *processor.aftertouchParameters.oscillator1Pan = c.aftertouchDepth;
        start (60, 1.0f);
        voice->channelPressureChanged (127);
        render (1);
        EXPECT_FLOAT_EQ (voice->modulatedValues[T::oscillator1Pan], c.expected);
    }
}

TEST_F (VoiceRouting, WithAllDepthsZeroEveryTargetIsItsSmoothedControlValue)
{
    auto& p = processor;
    *p.oscillator2Parameters.power = true;
    *p.oscillator3Parameters.power = true;
    *p.oscillator4Parameters.power = true;
    *p.envelope2Parameters.power = true;
    *p.lfo1Parameters.power = true;
    *p.lfo2Parameters.power = true;
    *p.controller1Parameters.ccNumber = 1;
    *p.oscillator1Parameters.transpose = 7.0f;
    *p.filterParameters.cutoff = 1000.0f;
    voice = makeVoice (voiceRate);

    start (60, 1.0f, 0, 1, 127);
    voice->channelPressureChanged (100);
    render (256);

    // The array must list the smoothers in ModulationTarget index order, since entry t is compared
    // with target t.
    const juce::SmoothedValue<float>* smoothers[T::count] = {
        &voice->smoothedOscillator1Transpose, &voice->smoothedOscillator1Phase, &voice->smoothedOscillator1Shape,
        &voice->smoothedOscillator1Modulation, &voice->smoothedOscillator1Pan, &voice->smoothedOscillator1Level,
        &voice->smoothedOscillator2Transpose, &voice->smoothedOscillator2Phase, &voice->smoothedOscillator2Shape,
        &voice->smoothedOscillator2Modulation, &voice->smoothedOscillator2Pan, &voice->smoothedOscillator2Level,
        &voice->smoothedOscillator3Transpose, &voice->smoothedOscillator3Phase, &voice->smoothedOscillator3Pan,
        &voice->smoothedOscillator3Level, &voice->smoothedOscillator4Cutoff, &voice->smoothedOscillator4Pan,
        &voice->smoothedOscillator4Level, &voice->smoothedDriveGain, &voice->smoothedFilterCutoff,
        &voice->smoothedFilterResonance, &voice->smoothedFilterGain, &voice->smoothedFilterMix,
        &voice->smoothedEnvelope1Level, &voice->smoothedEnvelope2Level, &voice->smoothedLfo1Pulsewidth,
        &voice->smoothedLfo1Frequency, &voice->smoothedLfo1Level, &voice->smoothedLfo2Pulsewidth,
        &voice->smoothedLfo2Frequency, &voice->smoothedLfo2Level
    };

    for (int t = 0; t < T::count; ++t)
    {
        SCOPED_TRACE (t);
        EXPECT_EQ (voice->modulationSums[t], 0.0f);
        EXPECT_EQ (voice->modulatedValues[t], smoothers[t]->getCurrentValue());
    }

    EXPECT_EQ (voice->modulatedValues[T::oscillator1Transpose], p.oscillator1Parameters.transpose->get());
    // The filter cutoff is stored as a note number: 1000 Hz gives 69 + 12·log2(1000/440) ≈ 83.21.
    EXPECT_NEAR (voice->modulatedValues[T::filterCutoff], 69.0 + 12.0 * std::log2 (1000.0 / 440.0), 1e-3);
    for (int s = 0; s < ModulationSource::count; ++s)
        EXPECT_EQ (voice->activeTargetCounts[s], 0);
}

TEST_F (VoiceRouting, ASumGathersWhileItsStageIsOffAndIsAppliedWithinLimitsOnceItRuns)
{
    *processor.velocityParameters.lfo1Frequency = 10.0f;
    const float f0 = processor.lfo1Parameters.frequency->get();
    ASSERT_FALSE (processor.lfo1Parameters.power->get());

    start (60, 1.0f);
    render (3);
    // LFO 1 is off, so each of the three samples adds 10 and nothing reads the sum.
    EXPECT_FLOAT_EQ (voice->modulationSums[T::lfo1Frequency], 30.0f);

    *processor.lfo1Parameters.power = true;
    render (1);
    // On the first running sample, the 30 already gathered plus that sample's 10 are applied
    // together, capped at 100.
    EXPECT_FLOAT_EQ (voice->modulatedValues[T::lfo1Frequency], juce::jmin (100.0f, f0 + 40.0f));
    EXPECT_EQ (voice->modulationSums[T::lfo1Frequency], 0.0f);

    render (1);
    // Once the sum has been cleared, only the current sample's contribution remains.
    EXPECT_FLOAT_EQ (voice->modulatedValues[T::lfo1Frequency], f0 + 10.0f);
}

TEST_F (VoiceRouting, AContributionMadeAfterLfoOneHasReadItsTargetsArrivesOneSampleLate)
{
    // LFO 2 runs after LFO 1 within a sample, so what it adds to LFO 1's frequency waits in
    // the sum for LFO 1's next read.
    auto& lfo2 = processor.lfo2Parameters;
    *processor.lfo1Parameters.power = true;
    *lfo2.power = true;
    *lfo2.synchronize = false;
    *lfo2.waveform = 0;          // a sine at 100 Hz: a different value on every sample
    *lfo2.frequency = 100.0f;
    *lfo2.level = 1.0f;
    *lfo2.lfo1Frequency = 20.0f;
    voice = makeVoice (voiceRate);
    const float f0 = processor.lfo1Parameters.frequency->get();
    start();

    std::vector<float> lfo2Values;
    SampleRecorder recorder;
    // LFO 2's value is captured on every sample so that the lag can be checked.
    recorder.onSample = [&] (int) { lfo2Values.push_back (voice->lfoValues[1]); };
    voice->sampleObserver = &recorder;
    render (1000);

    const auto& e = recorder.entries;
    // The first sample has no earlier LFO 2 contribution.
    EXPECT_EQ (e[0].modulatedValues[T::lfo1Frequency], f0);

    for (size_t n = 1; n < e.size(); ++n)
    {
        ASSERT_NE (lfo2Values[n], lfo2Values[n - 1]);
        // Sample n carries 20 times LFO 2's value from sample n - 1.
        ASSERT_FLOAT_EQ (e[n].modulatedValues[T::lfo1Frequency], f0 + 20.0f * lfo2Values[n - 1]) << "sample " << n;
    }
}

TEST_F (VoiceRouting, EachKindOfTargetScalesAndLimitsItsSum)
{
    struct Case { int target; float smoothed, sum, expected; };
    // Out-of-range sums are clamped: a transpose of 10 plus 100 stops at 64, and an LFO frequency
    // falls no lower than 0.01. Phase and pulsewidth scale their sums by 0.01, so a phase of 0.5
    // with a sum of 25 gives 0.75. A NaN sum on envelope 1's level yields 0.
    const Case cases[] = {
        { T::oscillator1Transpose, 10.0f, 100.0f, 64.0f },
        { T::oscillator3Transpose, 0.0f, -30.0f, -30.0f },
        { T::oscillator2Phase, 0.5f, 25.0f, 0.75f },
        { T::oscillator4Level, 0.5f, -80.0f, 0.0f },
        { T::envelope1Level, 1.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { T::lfo2Frequency, 51.73f, -60.0f, 0.01f },
        { T::lfo1Pulsewidth, 0.5f, 30.0f, 0.8f },
        { T::filterCutoff, 69.0f, 100.0f, 69.0f + 119.5894f },
        { T::oscillator4Cutoff, 100.0f, -100.0f, 100.0f - 119.5894f },
        { T::driveGain, 6.0f, 100.0f, 30.0f },
        { T::filterGain, 6.0f, 100.0f, 24.0f },
        { T::filterResonance, 0.5f, 100.0f, 1.5f },
        { T::filterMix, 1.0f, -150.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target);
        voice->modulationSums[c.target] = c.sum;
        // takeModulatedValue returns the value and must leave the target's sum at 0.
        EXPECT_NEAR (voice->takeModulatedValue (c.target, c.smoothed), c.expected, 1e-4);
        EXPECT_EQ (voice->modulationSums[c.target], 0.0f);
    }
}
