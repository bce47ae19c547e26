/*
 * Uses AllocationCounter to check that per-sample DSP calls allocate nothing on the calling
 * thread. The first test calibrates the counter: an allocation made before the scope is not
 * counted, and an array new plus a vector's storage count exactly two. The second runs 2000
 * samples through the envelope, glide, timing helpers, waveform generator, shaping functions,
 * filter section and delay line inside a single scope.
 */
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "engine/AdsrEnvelope.h"
#include "engine/FilterSection.h"
#include "engine/FractionalDelayBuffer.h"
#include "engine/ShapingFunctions.h"
#include "engine/TimingHelpers.h"
#include "engine/WaveformGenerator.h"

#include <cmath>
#include <memory>
#include <vector>

TEST (AllocationCounter, CountsThisThreadsAllocationsWithinTheScope)
{
    auto before = std::make_unique<int> (1);
    AllocationCounter::Scope scope;
    EXPECT_EQ (scope.count(), 0u);
    // make_unique<int[]> is one new[] and the 100-element vector one new, giving the 2 expected
    // below.
    auto inside = std::make_unique<int[]> (16);
    std::vector<double> grown (100);
    EXPECT_EQ (scope.count(), 2u);
}

TEST (DspBuildingBlocks, PerSampleCallsDoNotAllocate)
{
    // Everything that needs memory is set up before the scope, as the voice does at construction.
    AdsrEnvelope envelope (0.001f, 0.002f, 0.5f, 0.003f);
    WaveformGenerator generator;
    FilterSection section;
    FractionalDelayBuffer line;
    // The buffer is sized here, before the scope opens, so only the per-sample work is measured.
    line.prepare (2, 8000.0);
    line.setChannel (1);
    int writeIndex = 0;
    float glided = 0.01f, sink = 0.0f;
    double filtered = 0.0;

    AllocationCounter::Scope scope;
    for (int n = 0; n < 2000; ++n)
    {
        // phase runs from 0 to about 6.29 over every 100 samples. x steps in tenths from -2 to 2,
        // so the shaping functions see both signs and magnitudes above 1.
        const float phase = (float) (n % 100) * 0.0635f;
        const float x = (float) (n % 41) / 10.0f - 2.0f;

        // Note-on at samples 0, 500, 1000 and 1500, with note-off 250 samples after each, so the
        // envelope crosses both transitions repeatedly inside the scope.
        if (n % 500 == 0) envelope.noteOn();
        if (n % 500 == 250) envelope.noteOff();
        envelope.setParameters (0.001f, 0.002f, 0.5f, 0.003f);
        envelope.process (96000.0f);

        applyGlide (glided, 96000.0f, 0.02f, 10.0f);
        sink += noteLengthForSyncRate (x * 25.0f) + noteLengthForFadeIn (x * 2500.0f);

        sink += generator.sine (phase) + generator.triangle (phase) + generator.sawtooth (phase)
              + generator.square (phase) + generator.rampUp (phase) + generator.rampDown (phase)
              + generator.clippedTriangle (phase) + generator.pulse (phase, 0.3f) + generator.shapedSine (phase, 0.5f)
              + generator.whiteNoise() + generator.pinkNoise() + generator.sampleAndHold (phase);

        sink += bendPhase (phase / 6.2831855f, 0.3f) + saturate (x / 2.0f, 0.4f) + multiplyPhase (phase, 1.5f)
              + softClip (x) + rampAbove (x, 0.5f) + invertBelow (x, 0.0f) + fold (x) + wrap (x) + quantise (4, x);

        filtered += section.processSample (x, 0.1, 1.4, 0.0, 0.0, 1.0);
        sink += line.processSample (writeIndex, x, 440.0f, 0.5f, 8000.0);
    }
    EXPECT_EQ (scope.count(), 0u);
    // Feeding every result into one check keeps the calls from being optimised away and confirms
    // they stayed finite.
    EXPECT_TRUE (std::isfinite (sink + (float) filtered + envelope.getOutput() + glided));
}
