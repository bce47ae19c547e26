/*
 * Tests FractionalDelayBuffer, a delay line whose delay is one period of a given frequency, driven
 * sample by sample with a write index owned by the caller. prepare sizes the buffer from the
 * sample rate, clears it and resets the write position. In mode 0 processSample adds the fed-back
 * echo to the input, and in mode 1 it inverts the echo so successive echoes alternate in sign.
 * Other modes return silence. The last test points channelData into a NaN-bordered array so that
 * any read or write outside the line shows up.
 */
#include <gtest/gtest.h>

#include "engine/FractionalDelayBuffer.h"

#include <cmath>
#include <limits>
#include <vector>

TEST (FractionalDelayBuffer, PrepareSizesForTheLowestPeriodAndClears)
{
    struct Case { int channels; double sampleRate; int length; };
    // The expected lengths grow faster than the rate: doubling 44100 to 88200 multiplies the
    // length by about four.
    for (const Case c : { Case { 2, 44100.0, 97241 }, Case { 2, 88200.0, 388963 }, Case { 1, 20000.0, 20001 } })
    {
        FractionalDelayBuffer line;
        // First dirties the line with a nonzero sample and a nonzero write position, so the second
        // prepare must be seen clearing both.
        line.prepare (1, 1000.0);
        line.buffer.setSample (0, 10, 0.5f);
        line.writeIndex = 10;

        EXPECT_TRUE (line.prepare (c.channels, c.sampleRate));
        EXPECT_EQ (line.length, c.length) << c.sampleRate;
        EXPECT_EQ (line.buffer.getNumChannels(), c.channels);
        EXPECT_EQ (line.buffer.getNumSamples(), c.length);
        EXPECT_EQ (line.writeIndex, 0);
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_EQ (juce::FloatVectorOperations::findMinAndMax (line.buffer.getReadPointer (ch), c.length),
                       juce::Range<float> (0.0f, 0.0f));
    }
}

TEST (FractionalDelayBuffer, EchoesOnePeriodBackWithFeedbackAndPolarity)
{
    constexpr double rate = 1000.0;
    struct Case { int mode; std::vector<float> impulseResponse; };
    // A period of 10 samples, feedback 0.5: the input, then echoes at 10, 20, 30.
    const Case cases[] { { 0, { 1.0f, 1.0f, 0.5f, 0.25f } }, { 1, { 1.0f, -1.0f, 0.5f, -0.25f } } };

    for (const auto& c : cases)
    {
        FractionalDelayBuffer line;
        line.prepare (1, rate);
        line.setMode (c.mode);
        int index = 0;
        for (int n = 0; n < 40; ++n)
        {
            const float out = line.processSample (index, n == 0 ? 1.0f : 0.0f, 100.0f, 0.5f, rate);
            // Only multiples of the 10-sample period carry a value, and n / 10 picks the input or
            // the matching echo from the table.
            const float expected = n % 10 == 0 ? c.impulseResponse[(size_t) n / 10] : 0.0f;
            EXPECT_NEAR (out, expected, 1e-6) << "mode " << c.mode << ", sample " << n;
        }
        // Each call advances the caller's index by one, so 40 calls end at 40.
        EXPECT_EQ (index, 40);
    }
}

TEST (FractionalDelayBuffer, ReadsBetweenSamplesAndWrapsAtTheEnd)
{
    // A frequency equal to the rate delays by one sample; Catmull-Rom reproduces a straight
    // line exactly, so a ramp delayed by 2.5 samples reads the ramp 2.5 samples back.
    constexpr double rate = 400.0; // a line of 9 samples: the write position wraps several times
    FractionalDelayBuffer line;
    line.prepare (1, rate);
    ASSERT_EQ (line.length, 9);

    int index = 0;
    float previous = 0.0f;
    for (int n = 0; n < 30; ++n)
    {
        const float in = 0.1f * (float) n;
        // A frequency equal to the rate gives a one-sample delay, so with no feedback each output
        // is the input plus the previous input.
        EXPECT_NEAR (line.processSample (index, in, (float) rate, 0.0f, rate), in + previous, 1e-5) << n;
        previous = in;
        // The index wraps from 8 back to 0 on this 9-sample line.
        EXPECT_EQ (index, (n + 1) % 9);
    }

    FractionalDelayBuffer ramp;
    ramp.prepare (1, rate);
    index = 0;
    for (int n = 0; n < 30; ++n)
    {
        const float in = 0.1f * (float) n;
        // A frequency of rate / 2.5 gives a 2.5-sample period, so the output is the input plus the
        // ramp 2.5 samples back: out - in = 0.1 * (n - 2.5).
        const float out = ramp.processSample (index, in, (float) (rate / 2.5), 0.0f, rate);
        if (n >= 4) // once the four neighbours all hold ramp samples
        {
            EXPECT_NEAR (out - in, 0.1 * (n - 2.5), 1e-5) << n;
        }
    }
}

TEST (FractionalDelayBuffer, OtherModesAreSilentAndTouchNothing)
{
    FractionalDelayBuffer line;
    line.prepare (1, 1000.0);
    // Mode 2 is neither echo mode.
    line.setMode (2);
    int index = 5;
    EXPECT_EQ (line.processSample (index, 1.0f, 100.0f, 0.5f, 1000.0), 0.0f);
    EXPECT_EQ (index, 5);
    // A magnitude of zero over the whole line shows nothing was written into it.
    EXPECT_EQ (line.buffer.getMagnitude (0, 0, line.length), 0.0f);
}

TEST (FractionalDelayBuffer, ReadsStayInsideTheLineForAnyFrequency)
{
    // The line works on a window of a larger array whose margins hold NaN: any read outside
    // the line would turn the output into NaN, any write outside would overwrite a margin.
    constexpr double rate = 2000.0;
    FractionalDelayBuffer line;
    line.prepare (1, rate);
    const int length = line.length;
    const int margin = 4 * length;
    // Margins of four line lengths on each side hold NaN, and only the window the line uses is
    // zeroed.
    std::vector<float> memory ((size_t) (length + 2 * margin), std::numeric_limits<float>::quiet_NaN());
    std::fill (memory.begin() + margin, memory.begin() + margin + length, 0.0f);
    // The test relies on processSample reading and writing through channelData, so this places the
    // line inside the window.
    line.channelData = memory.data() + margin;

    // rate / length gives a period of exactly the line's length, and the smaller fractions ask for
    // longer periods than the line holds. The rest cover zero, negative zero, negative,
    // above-rate, tiny, denormal-edge, NaN and infinite frequencies.
    const float shortest = (float) rate / (float) length;
    const float frequencies[] { 0.0f, -0.0f, shortest, shortest * 0.999f, shortest * 0.5f, shortest * 0.3f, 1.0e-3f,
                                1.0e-30f, -100.0f, 3.0f * (float) rate, std::numeric_limits<float>::min(),
                                std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() };

    for (int mode : { 0, 1 })
    {
        line.setMode (mode);
        for (float frequency : frequencies)
        {
            int index = 0;
            for (int n = 0; n < 3 * length; ++n)
            {
                const float in = std::sin (0.05f * (float) n);
                const float out = line.processSample (index, in, frequency, 0.9f, rate);
                ASSERT_TRUE (std::isfinite (out)) << "frequency " << frequency << ", sample " << n;
                // The index must stay within the line whatever the frequency, because it addresses
                // the window directly.
                ASSERT_TRUE (index >= 0 && index < length);
                // No period to read: the input passes unchanged.
                if (! std::isfinite (rate / frequency))
                {
                    ASSERT_EQ (out, in);
                }
            }
        }
    }

    // Any value in a margin that is not NaN means a write landed outside the line.
    const auto marginIntact = [] (auto first, auto last)
    { return std::all_of (first, last, [] (float v) { return std::isnan (v); }); };
    EXPECT_TRUE (marginIntact (memory.begin(), memory.begin() + margin));
    EXPECT_TRUE (marginIntact (memory.begin() + margin + length, memory.end()));
}
