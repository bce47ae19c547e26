#include <gtest/gtest.h>

#include "engine/TimingHelpers.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Note lengths at 60 per quarter note, "16 bars" to "1/64t".
const std::vector<float> lengthsByBand { 3840, 2880, 2400, 1920, 1440, 1200, 960, 720, 480, 360, 240, 180, 120, 90, 80,
                                         60, 45, 40, 30, 22.5f, 20, 15, 11.25f, 10, 7.5f, 5.625f, 5, 3.75f, 2.5f };

// Band edge m of a scale cut into 29 bands: m * top / 29 rounded to two decimals.
double edge (int m, double top) { return std::round (m * top * 100.0 / 29.0) / 100.0; }

// The nearest floats on either side of an edge, compared as the functions compare: widened to double.
float lastFloatBelow (double e)
{
    auto f = static_cast<float> (e);
    while (static_cast<double> (f) >= e)
        f = std::nextafter (f, -1.0f);
    return f;
}

float firstFloatFrom (double e)
{
    auto f = static_cast<float> (e);
    while (static_cast<double> (f) < e)
        f = std::nextafter (f, 1.0e9f);
    return f;
}

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
} // namespace

TEST (NoteLengths, SyncRateBandsSplitAtTheirTwoDecimalEdges)
{
    for (int m = 1; m < 29; ++m)
    {
        const double e = edge (m, 100.0);
        SCOPED_TRACE (e);
        EXPECT_EQ (noteLengthForSyncRate (lastFloatBelow (e)), lengthsByBand[(size_t) m - 1]);
        EXPECT_EQ (noteLengthForSyncRate (firstFloatFrom (e)), lengthsByBand[(size_t) m]);
    }

    struct Case { float rate; float length; };
    const Case cases[] { { 0.0f, 3840 }, { 3.44f, 3840 }, { 3.45f, 2880 }, { 52.0f, 60 }, { 96.54f, 3.75f },
                         { 100.0f, 2.5f }, { 1.0e6f, 2.5f }, { -1.0f, 2.5f }, { -0.0f, 3840 }, { notANumber, 2.5f },
                         { infinity, 2.5f }, { -infinity, 2.5f } };
    for (const auto& c : cases)
        EXPECT_EQ (noteLengthForSyncRate (c.rate), c.length) << c.rate;
}

TEST (NoteLengths, FadeInBandsRunBackwardsWithOffAtZero)
{
    for (int m = 1; m < 29; ++m)
    {
        const double e = edge (m, 10000.0);
        SCOPED_TRACE (e);
        EXPECT_EQ (noteLengthForFadeIn (lastFloatBelow (e)), lengthsByBand[(size_t) (29 - m)]);
        EXPECT_EQ (noteLengthForFadeIn (firstFloatFrom (e)), lengthsByBand[(size_t) (28 - m)]);
    }

    // The float nearest 9655.17 lies just below it, so it stays in the "12 bars" band.
    struct Case { float fadeIn; float length; };
    const Case cases[] { { 0.0f, 0.0f }, { -0.0f, 0.0f }, { 0.005f, 3840 }, { 0.01f, 3840 }, { 0.010000001f, 2.5f },
                         { 0.02f, 2.5f }, { 344.83f, 2.5f }, { 400.0f, 3.75f }, { 9655.17f, 2880 }, { 9655.171f, 3840 }, { 10000.0f, 3840 },
                         { 1.0e6f, 3840 }, { -1.0f, 3840 }, { notANumber, 3840 }, { infinity, 3840 } };
    for (const auto& c : cases)
        EXPECT_EQ (noteLengthForFadeIn (c.fadeIn), c.length) << c.fadeIn;
}

TEST (Glide, ZeroOrInvalidTimeJumpsAndAReachedTargetStays)
{
    for (float time : { 0.0f, -5.0f, notANumber })
    {
        float value = 0.01f;
        applyGlide (value, 96000.0f, 0.02f, time);
        EXPECT_EQ (value, 0.02f) << time;
    }

    float settled = 0.03f;
    for (int i = 0; i < 1000; ++i)
        applyGlide (settled, 96000.0f, 0.03f, 100.0f);
    EXPECT_EQ (settled, 0.03f);
}

TEST (Glide, AfterTheGlideTimeAboutEToTheMinusTwoPiRemains)
{
    // The distance shrinks by 1 - k per step with k = 2 pi / N over N steps: (1 - k)^N, which is
    // e^-2pi e^-(N k^2 / 2 + ...). Gliding to 0 keeps the rounding relative: under N 2^-23.
    struct Case { float sampleRate; float glideMs; };
    for (const Case c : { Case { 96000.0f, 50.0f }, Case { 88200.0f, 200.0f }, Case { 16000.0f, 1000.0f } })
    {
        const int steps = (int) std::lround (c.glideMs / 1000.0 * c.sampleRate);
        const double k = 2.0 * 3.14159265358979 / steps;
        float value = 1.0f;
        for (int i = 0; i < steps; ++i)
            applyGlide (value, c.sampleRate, 0.0f, c.glideMs);

        const double exact = std::pow (1.0 - k, steps);
        EXPECT_NEAR (value, exact, exact * steps * std::ldexp (1.0, -23)) << steps;
        EXPECT_NEAR (value, std::exp (-2.0 * 3.14159265358979), exact * (steps * k * k + 1.0e-3)) << steps;
    }
}

TEST (Glide, NeverOvershootsOrDivergesAtAnyRateAndTime)
{
    // Short times at low rates give a step fraction of 1 or more, which would overshoot and,
    // from 2 up, grow without bound; the voice also applies the step once per unison voice.
    const float rates[] { 8000.0f, 16000.0f, 22050.0f, 44100.0f, 62831.0f, 88200.0f, 96000.0f, 192000.0f };
    const float times[] { 0.0f, 1.0e-30f, 0.01f, 0.05f, 0.0785f, 0.1f, 0.2f, 1.0f, 100.0f, 5000.0f };

    for (float rate : rates)
        for (float time : times)
        {
            float value = 0.01f;
            const float target = 0.5f;
            bool monotone = true, bounded = true;
            for (int i = 0; i < 20000; ++i)
            {
                const float before = value;
                applyGlide (value, rate, target, time);
                monotone = monotone && value >= before;
                bounded = bounded && value >= 0.01f && value <= target;
            }
            EXPECT_TRUE (monotone && bounded) << rate << " Hz, " << time << " ms, ends at " << value;
        }
}
