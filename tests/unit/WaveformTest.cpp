/*
 * Checks the waveform functions of WaveformGenerator at landmark phases and over a dense grid of
 * phases against references computed in double precision. It then checks the noise sources. Seeded
 * white noise must repeat and stay in range. Pink noise must match a filter recurrence fed the
 * same juce::Random stream. The sample-and-hold value is drawn from std::rand only when the phase
 * passes 2pi, and every generator reads that one value.
 */
#include <gtest/gtest.h>

#include "engine/WaveformGenerator.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
using W = WaveformGenerator;
// Kept in double so that neither the grid nor the references inherit the rounding of the float
// constants they are tested against.
constexpr double exactPi = 3.14159265358979323846;

// Every float phase of interest: a dense grid over one cycle plus the callers' overshoot of
// up to one increment past 2pi.
std::vector<float> phaseGrid()
{
    std::vector<float> phases;
    // Gives 200001 points with a step of 2pi/200000, about 3.14e-5 rad, including both 0 and 2pi.
    for (int i = 0; i <= 200000; ++i)
        phases.push_back ((float) (i * 2.0 * exactPi / 200000.0));
    // For each landmark this adds the float just below it, the landmark itself and the three
    // floats above it, five values in all.
    for (float p : { W::halfPi, W::pi, W::threeHalfPi, W::twoPi })
        for (float q = std::nextafter (p, 0.0f), n = 0; n < 5; ++n, q = std::nextafter (q, 10.0f))
            phases.push_back (q);
    return phases;
}
} // namespace

TEST (Waveforms, LandmarksOfOneCycle)
{
    struct Case { const char* name; float value; float expected; };
    // The next float after pi, where sawtooth and square must already have jumped to -1.
    const float justAbovePi = std::nextafter (W::pi, 10.0f);
    const Case cases[] {
        { "triangle 0", W::triangle (0.0f), 0.0f },          { "triangle pi/2", W::triangle (W::halfPi), 1.0f },
        { "triangle pi", W::triangle (W::pi), 0.0f },        { "triangle 3pi/2", W::triangle (W::threeHalfPi), -1.0f },
        { "triangle 2pi", W::triangle (W::twoPi), 0.0f },    { "sawtooth pi", W::sawtooth (W::pi), 1.0f },
        { "sawtooth just above pi", W::sawtooth (justAbovePi), -1.0f }, { "sawtooth 2pi", W::sawtooth (W::twoPi), 0.0f },
        { "square pi", W::square (W::pi), 1.0f },            { "square just above pi", W::square (justAbovePi), -1.0f },
        { "ramp up 0", W::rampUp (0.0f), -1.0f },            { "ramp up 2pi", W::rampUp (W::twoPi), 1.0f },
        { "ramp down 0", W::rampDown (0.0f), 1.0f },         { "ramp down 2pi", W::rampDown (W::twoPi), -1.0f },
        { "clipped triangle pi/4", W::clippedTriangle (W::halfPi / 2), 1.0f },
        { "clipped triangle pi/8", W::clippedTriangle (W::halfPi / 4), 0.5f },
        { "pulse 0.25 at its edge", W::pulse (W::halfPi, 0.25f), 1.0f },
        { "pulse 0.25 past its edge", W::pulse (std::nextafter (W::halfPi, 10.0f), 0.25f), -1.0f },
        { "shaped sine peak", W::shapedSine (W::halfPi, 0.3f), 1.0f },
        { "shaped sine trough", W::shapedSine (W::threeHalfPi, 3.0f), -1.0f },
        { "sine 3pi/2", W::sine (W::threeHalfPi), -1.0f },
    };
    // A tolerance of 2e-6 allows for float rounding at the landmark phases.
    for (const auto& c : cases)
        EXPECT_NEAR (c.value, c.expected, 2e-6) << c.name;
}

TEST (Waveforms, EachFollowsItsShapeAndStaysInRange)
{
    // Reference shapes in double precision from their definitions, compared away from the jumps.
    struct Case
    {
        const char* name;
        std::function<float (float)> wave;
        std::function<double (double)> reference;
        float lowest, highest;
    };
    // asin of sin gives a triangle that reaches 1 at pi/2 and -1 at 3pi/2; scaling by 2/pi brings
    // it to unit height.
    const auto triangleWave = [] (double p) { return 2.0 / exactPi * std::asin (std::sin (p)); };
    const std::vector<Case> cases {
        { "sine", W::sine, [] (double p) { return std::sin (p); }, -1.0f, 1.0f },
        { "triangle", W::triangle, triangleWave, -1.0f, 1.0f },
        { "sawtooth", W::sawtooth, [] (double p) { return 2.0 / exactPi * std::atan (std::tan (p / 2.0)); }, -1.0f, 1.0f },
        { "square", W::square, [] (double p) { return std::sin (p) >= 0.0 ? 1.0 : -1.0; }, -1.0f, 1.0f },
        { "ramp up", W::rampUp, [] (double p) { return p / exactPi - 1.0; }, -1.0f, 1.0f },
        { "ramp down", W::rampDown, [] (double p) { return 1.0 - p / exactPi; }, -1.0f, 1.0f },
        { "clipped triangle", W::clippedTriangle,
          [=] (double p) { return std::max (-1.0, std::min (1.0, 2.0 * triangleWave (p))); }, -1.0f, 1.0f },
        { "pulse 0.3", [] (float p) { return W::pulse (p, 0.3f); },
          [] (double p) { return p <= 0.6 * exactPi ? 1.0 : -1.0; }, -1.0f, 1.0f },
        { "shaped sine 0.1", [] (float p) { return W::shapedSine (p, 0.1f); },
          [] (double p) { return std::atan (std::sin (p) / 0.1) / std::atan (10.0); }, -1.0f, 1.0f },
        { "shaped sine 10", [] (float p) { return W::shapedSine (p, 10.0f); },
          [] (double p) { return std::atan (std::sin (p) / 10.0) / std::atan (0.1); }, -1.0f, 1.0f },
    };
    // The discontinuities of the references: the pulse edge, the sawtooth and square jumps at pi,
    // and the wrap at 0 and 2pi.
    const auto jumps = { 0.0, 0.6 * exactPi, exactPi, 2.0 * exactPi };

    const auto phases = phaseGrid();
    for (const auto& c : cases)
    {
        int outOfRange = 0, offShape = 0;
        for (float p : phases)
        {
            const float v = c.wave (p);
            // Written as a negated range test so that NaN counts as out of range; the overshoot
            // points past 2pi are left out of this check.
            if (p <= W::twoPi && ! (v >= c.lowest && v <= c.highest))
                ++outOfRange;

            bool nearJump = false;
            for (double j : jumps)
                nearJump = nearJump || std::abs (p - j) < 1e-5;
            if (! nearJump && std::abs (v - c.reference (p)) > 1e-5)
                ++offShape;
        }
        EXPECT_EQ (outOfRange, 0) << c.name;
        EXPECT_EQ (offShape, 0) << c.name;
    }
}

TEST (Noise, SeededWhiteNoiseIsRepeatableUniformAndInRange)
{
    W a, b;
    a.setNoiseSeed (1234);
    b.setNoiseSeed (1234);

    constexpr int count = 200000;
    double sum = 0.0;
    int outOfRange = 0, differ = 0;
    for (int i = 0; i < count; ++i)
    {
        const float v = a.whiteNoise();
        // Both generators have the same seed, so each draw must equal the other generator's draw
        // at the same step.
        differ += v != b.whiteNoise();
        // The interval is half-open, and NaN fails it.
        outOfRange += ! (v >= -1.0f && v < 1.0f);
        sum += v;
    }
    EXPECT_EQ (differ, 0);
    EXPECT_EQ (outOfRange, 0);
    // A uniform -1..1 value has a standard deviation of 1/sqrt 3; allow five standard errors.
    EXPECT_NEAR (sum / count, 0.0, 5.0 / std::sqrt (3.0 * count));
}

TEST (Noise, PinkNoiseFollowsTheRefinedFilterRecurrence)
{
    W generator;
    generator.setNoiseSeed (99);
    // Seeded like the generator, so the reference draws the same stream, one draw per pink sample.
    juce::Random white (99);

    const double poles[6] { 0.99886, 0.99332, 0.969, 0.8665, 0.55, -0.7616 };
    const double gains[6] { 0.0555179, 0.0750759, 0.153852, 0.3104856, 0.5329522, -0.016898 };
    double b[7] {};

    for (int i = 0; i < 5000; ++i)
    {
        // Rounded through float so that the reference uses the same white value the generator
        // does.
        const double w = (float) (2.0 * white.nextFloat() - 1.0);
        double sum = 0.5362 * w;
        for (int j = 0; j < 6; ++j)
        {
            b[j] = poles[j] * b[j] + gains[j] * w;
            sum += b[j];
        }
        // b[6] is added before it is updated, so it carries the previous sample's white value, a
        // one-sample delay.
        sum += b[6];
        b[6] = 0.115926 * w;

        const float v = generator.pinkNoise();
        if (i == 0)
        {
            // On the first sample every b is zero, so the sum is 0.5362 plus the six gains, which
            // is 1.6471856, times w.
            EXPECT_NEAR (v, 0.12348 * 1.6471856 * w, 1e-6);
        }
        // Uses ASSERT because each sample depends on the filter state, so the first mismatch stops
        // the loop; the tolerance grows with the size of the sum.
        ASSERT_NEAR (v, 0.12348 * sum, 1e-6 * (1.0 + std::abs (sum))) << "sample " << i;
    }
}

TEST (Noise, SampleAndHoldDrawsOncePerCycleAndSharesItsValue)
{
    const float past2Pi = std::nextafter (W::twoPi, 10.0f);

    // Records the next two values for seed 7, then reseeds so that the generator's draws repeat
    // them.
    std::srand (7);
    const int first = std::rand(), second = std::rand();
    std::srand (7);

    W voiceA, voiceB;
    const float drawn = voiceA.sampleAndHold (past2Pi);
    // Maps the raw draw to -1..1 as 2r / 2147483647 - 1.
    EXPECT_FLOAT_EQ (drawn, (float) (2.0 * first / 2147483647.0 - 1.0));
    EXPECT_EQ (voiceA.sampleAndHold (W::twoPi), drawn);   // reaching 2pi is not passing it
    // The held value is shared: sampleAndHold is also called on the type itself further down, and
    // a phase of 1 on another instance draws nothing new.
    EXPECT_EQ (voiceB.sampleAndHold (1.0f), drawn);       // another voice's LFO reads the same value

    // A phase of 7 is past 2pi, so this call takes the second draw.
    const float next = voiceB.sampleAndHold (7.0f);
    EXPECT_FLOAT_EQ (next, (float) (2.0 * second / 2147483647.0 - 1.0));
    EXPECT_EQ (voiceA.sampleAndHold (0.0f), next);

    for (int i = 0; i < 1000; ++i)
    {
        // Each call passes 2pi, so each one draws; 1000 draws check the mapped range.
        const float v = W::sampleAndHold (past2Pi);
        ASSERT_TRUE (v >= -1.0f && v <= 1.0f) << v;
    }
}
