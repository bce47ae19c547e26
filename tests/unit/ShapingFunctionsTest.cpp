/*
 * Checks the engine's scalar shaping helpers against hand-worked landmark values and against dense
 * sweeps. The landmark cases sit in one table of named lambdas, each with its own tolerance: exact
 * edge cases use 0, and rounded ones use a small margin. The sweeps that follow check saturate for
 * bounds, oddness and monotonicity over a grid of amounts. Others check the straight part, bend
 * and hold of softClip, and the knee where the straight part meets the bend.
 */
#include <gtest/gtest.h>

#include "engine/ShapingFunctions.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

TEST (ShapingFunctions, ValuesAtBreakpointsAndLandmarks)
{
    // Each lambda delays its call until the loop, so a failure is reported under the case's name.
    // A tolerance of 0 turns EXPECT_NEAR into exact equality, which the division-by-zero and limit
    // cases need.
    struct Case { const char* name; std::function<float()> f; float expected; float tolerance; };
    // One part in a million covers a single float rounding for results near 1.
    const float tight = 1e-6f;

    // Worked bendPhase example: with the bend at 0.2, x = 0.1 is halfway through the first segment
    // and gives 0.1 / 0.2 * 0.5 = 0.25. x = 0.6 is halfway through the second and gives 0.5 + 0.4
    // / 0.8 * 0.5 = 0.75. For saturate (0.5, 0.5), k = 1 / 0.5 = 2, so the result is 3 * 0.5 / 2 =
    // 0.75. For multiplyPhase (0.75, 1), 0.75 * 2 = 1.5 reduces to 0.5, while (0.5, 1) gives
    // exactly 1, which is not above 1 and stays. For quantise (2, 0.3), 0.3 * 2 = 0.6 rounds to 1,
    // giving 0.5 on the five levels.
    const std::vector<Case> cases {
        // The bend point becomes the middle of the cycle.
        { "bendPhase (0.25, 0.5)", [] { return bendPhase (0.25f, 0.5f); }, 0.25f, tight },
        { "bendPhase (0.5, 0.5)", [] { return bendPhase (0.5f, 0.5f); }, 0.5f, tight },
        { "bendPhase (0.1, 0.2)", [] { return bendPhase (0.1f, 0.2f); }, 0.25f, tight },
        { "bendPhase (0.6, 0.2)", [] { return bendPhase (0.6f, 0.2f); }, 0.75f, tight },
        { "bendPhase (0.9, 1)", [] { return bendPhase (0.9f, 1.0f); }, 0.45f, tight },
        // An empty segment takes its end value instead of dividing by zero.
        { "bendPhase (1, 1)", [] { return bendPhase (1.0f, 1.0f); }, 1.0f, 0.0f },
        { "bendPhase (1.01, 1): wrapping LFO sample", [] { return bendPhase (1.01f, 1.0f); }, 1.0f, 0.0f },
        { "bendPhase (-0.1, 0)", [] { return bendPhase (-0.1f, 0.0f); }, 0.0f, 0.0f },
        { "bendPhase (0, 0)", [] { return bendPhase (0.0f, 0.0f); }, 0.5f, tight },

        // (k + 1) x / (1 + k |x|) with k = 2a / (1 - a).
        { "saturate (0.5, 0.5)", [] { return saturate (0.5f, 0.5f); }, 0.75f, tight },
        { "saturate (-0.5, 0.5)", [] { return saturate (-0.5f, 0.5f); }, -0.75f, tight },
        { "saturate (0.5, -0.5)", [] { return saturate (0.5f, -0.5f); }, 0.25f, tight },
        { "saturate (1, 0.99)", [] { return saturate (1.0f, 0.99f); }, 1.0f, tight },
        // Full amount is the curve's limit, the sign of x, rather than -1 everywhere.
        { "saturate (0.5, 1)", [] { return saturate (0.5f, 1.0f); }, 1.0f, 0.0f },
        { "saturate (-0.01, 1)", [] { return saturate (-0.01f, 1.0f); }, -1.0f, 0.0f },
        { "saturate (0, 1)", [] { return saturate (0.0f, 1.0f); }, 0.0f, 0.0f },
        { "saturate (0.5, -1)", [] { return saturate (0.5f, -1.0f); }, 0.0f, tight },

        // x 2^y, reduced to one cycle only above 1.
        { "multiplyPhase (0.75, 1)", [] { return multiplyPhase (0.75f, 1.0f); }, 0.5f, tight },
        { "multiplyPhase (0.25, 1)", [] { return multiplyPhase (0.25f, 1.0f); }, 0.5f, tight },
        { "multiplyPhase (0.5, 1)", [] { return multiplyPhase (0.5f, 1.0f); }, 1.0f, tight },
        { "multiplyPhase (0.3, 2)", [] { return multiplyPhase (0.3f, 2.0f); }, 0.2f, 1e-5f },
        { "multiplyPhase (0.7, 0)", [] { return multiplyPhase (0.7f, 0.0f); }, 0.7f, tight },
        { "multiplyPhase (-0.5, 1)", [] { return multiplyPhase (-0.5f, 1.0f); }, -1.0f, tight },

        { "rampAbove (0.2, 0.5)", [] { return rampAbove (0.2f, 0.5f); }, 0.0f, 0.0f },
        { "rampAbove (0.5, 0.5)", [] { return rampAbove (0.5f, 0.5f); }, 0.0f, 0.0f },
        { "rampAbove (0.75, 0.5)", [] { return rampAbove (0.75f, 0.5f); }, 0.5f, tight },
        { "rampAbove (1, 0.5)", [] { return rampAbove (1.0f, 0.5f); }, 1.0f, tight },
        { "invertBelow (-0.5, 0)", [] { return invertBelow (-0.5f, 0.0f); }, 0.5f, 0.0f },
        { "invertBelow (0.2, 0.5)", [] { return invertBelow (0.2f, 0.5f); }, -0.2f, 0.0f },
        { "invertBelow (0.5, 0.5)", [] { return invertBelow (0.5f, 0.5f); }, 0.5f, 0.0f },

        // Period 4 beyond +-1.
        { "fold (1)", [] { return fold (1.0f); }, 1.0f, 0.0f },
        { "fold (1.001)", [] { return fold (1.001f); }, 0.9995f, 1e-5f },
        { "fold (2)", [] { return fold (2.0f); }, 0.5f, tight },
        { "fold (3)", [] { return fold (3.0f); }, 0.0f, tight },
        { "fold (5)", [] { return fold (5.0f); }, 1.0f, tight },
        { "fold (-1)", [] { return fold (-1.0f); }, -1.0f, 0.0f },
        { "fold (-1.001)", [] { return fold (-1.001f); }, -0.9995f, 1e-5f },
        { "fold (-3)", [] { return fold (-3.0f); }, 0.0f, tight },
        { "fold (-5)", [] { return fold (-5.0f); }, -1.0f, tight },

        // Period 2 beyond +-1.
        { "wrap (1)", [] { return wrap (1.0f); }, 1.0f, 0.0f },
        { "wrap (1.5)", [] { return wrap (1.5f); }, 0.25f, tight },
        { "wrap (2)", [] { return wrap (2.0f); }, 0.5f, tight },
        { "wrap (3)", [] { return wrap (3.0f); }, 0.0f, tight },
        { "wrap (-2)", [] { return wrap (-2.0f); }, -0.5f, tight },
        { "wrap (-1)", [] { return wrap (-1.0f); }, -1.0f, 0.0f },

        // 2n + 1 levels, halves rounded away from zero.
        { "quantise (2, 0.3)", [] { return quantise (2, 0.3f); }, 0.5f, tight },
        { "quantise (2, 0.25): a half", [] { return quantise (2, 0.25f); }, 0.5f, tight },
        { "quantise (4, -1)", [] { return quantise (4, -1.0f); }, -1.0f, tight },
        { "quantise (4, 1)", [] { return quantise (4, 1.0f); }, 1.0f, tight },
        { "quantise (3, -0.1)", [] { return quantise (3, -0.1f); }, 0.0f, tight },
    };

    // The name streamed after the check identifies which row failed, since all rows share one
    // assertion.
    for (const auto& c : cases)
        EXPECT_NEAR (c.f(), c.expected, c.tolerance) << c.name;
}

// The amount runs from -0.99 to 0.99 in hundredths, leaving out +-1, which the table covers as
// special cases. x runs from -1 to 1 in thousandths.
TEST (ShapingFunctions, SaturateAtZeroAmountPassesAndOtherwiseStaysOddMonotoneAndBounded)
{
    for (int step = -99; step <= 99; ++step)
    {
        const float a = step / 100.0f;
        // Starting below any bounded output lets the first monotonicity check pass.
        float previous = -2.0f;
        for (int i = -1000; i <= 1000; ++i)
        {
            const float x = i / 1000.0f;
            const float y = saturate (x, a);
            // ASSERT rather than EXPECT ends the sweep at the first bad point instead of printing
            // up to 400,000 failures.
            ASSERT_TRUE (y >= -1.0f && y <= 1.0f) << x << ", " << a;
            ASSERT_GE (y, previous - 1e-6f) << x << ", " << a; // monotone up to rounding
            // Oddness: saturate (-x) must mirror saturate (x) for every amount.
            ASSERT_NEAR (y, -saturate (-x, a), 1e-6) << x << ", " << a;
            previous = y;
        }
    }
    // At amount 0, k = 0 and the curve reduces to x itself.
    for (int i = -1000; i <= 1000; ++i)
        EXPECT_NEAR (saturate (i / 1000.0f, 0.0f), i / 1000.0f, 1e-6);
}

// The bend points include 0 and 1, where one segment is empty, and the inputs go slightly outside
// [0, 1] on both sides.
TEST (ShapingFunctions, BendPhaseStaysFiniteAtEveryBendPoint)
{
    // LFO phases reach one increment past a cycle; oscillator phases reach exactly 1.
    for (float b : { 0.0f, 0.25f, 0.5f, 0.999f, 1.0f })
        for (float x : { -0.01f, 0.0f, 0.5f, 1.0f, 1.001f })
            EXPECT_TRUE (std::isfinite (bendPhase (x, b))) << x << ", " << b;
}

// Worked example at x = 1, on the bend: 1 - (2 - 1.5)^2 / 3 = 1 - 0.25 / 3 = 0.9167. Below 2/3 the
// input passes unchanged, and from 4/3 it holds at 1.
TEST (ShapingFunctions, SoftClipPassesBendsAndHolds)
{
    struct Case { float x; float expected; float tolerance; };
    const Case cases[] {
        { 0.0f, 0.0f, 0.0f },          { 0.5f, 0.5f, 0.0f },         { 2.0f / 3.0f, 2.0f / 3.0f, 1e-6f },
        { 1.0f, 0.9167f, 1e-4f },      { 1.3f, 0.9983f, 1e-4f },
        // Where 2 log d falls below about -6 the exponential's approximation lifts d^2.
        { 1.333f, 0.9747f, 1e-4f },
        { 1.3333334f, 1.0f, 0.0f },    { 2.0f, 1.0f, 0.0f },         { 1.0e30f, 1.0f, 0.0f },
    };
    // Each case is also checked at -x against -expected, so the curve must be odd with the same
    // tolerance.
    for (const auto& c : cases)
    {
        EXPECT_NEAR (softClip (c.x), c.expected, c.tolerance) << c.x;
        EXPECT_NEAR (softClip (-c.x), -c.expected, c.tolerance) << -c.x;
    }

    // Where the approximation holds (|x| up to 1.2, 2 log d above -3.3) the bend is the
    // parabola 1 - (2 - 3x/2)^2 / 3.
    for (int i = 0; i <= 1000; ++i)
    {
        // x steps from 2/3 to 1.2 in 1000 equal steps. The parabola is computed in double so that
        // only softClip's own error is measured.
        const double x = 2.0 / 3.0 + i * (1.2 - 2.0 / 3.0) / 1000.0;
        const double parabola = 1.0 - std::pow (2.0 - 1.5 * x, 2.0) / 3.0;
        EXPECT_NEAR (softClip ((float) x), parabola, 2e-4) << x;
        EXPECT_NEAR (softClip ((float) -x), -parabola, 2e-4) << -x;
    }
}

// Worked example: at x = 2/3 + d the parabola is 1 - (1 - 1.5d)^2 / 3 = 2/3 + d - 0.75 d^2 = x -
// 0.75 d^2. Value and slope therefore both match the straight line at d = 0.
TEST (ShapingFunctions, SoftClipKnees)
{
    // At |x| = 2/3 the bend meets the straight line with equal value and slope.
    const double knee = 2.0 / 3.0;
    for (double side : { 1.0, -1.0 })
        for (double offset : { 1e-4, 1e-3 })
        {
            // side mirrors the check onto the negative knee.
            const double x = side * (knee + offset);
            EXPECT_NEAR (softClip ((float) x), x - side * 0.75 * offset * offset, 1e-6) << x;
        }

    // Up to |x| = 4/3 the curve stays finite and inside the clip even where the approximated
    // square dips (down to about 0.9 on the last floats); from there on it holds at +-1.
    const float upper = 1.3333334f;
    float lowest = 1.0f;
    // nextafter visits every float from 1.3 up to upper, a few hundred thousand values. ASSERT
    // stops at the first that leaves the band.
    for (float x = 1.3f; x < upper; x = std::nextafter (x, 2.0f))
    {
        const float y = softClip (x);
        ASSERT_TRUE (y >= 0.9f && y <= 1.0f) << x;
        // Exact equality: the negative side must be the bitwise mirror, not just close.
        ASSERT_EQ (softClip (-x), -y) << x;
        lowest = std::min (lowest, y);
    }
    EXPECT_GT (lowest, 0.9f);
    EXPECT_EQ (softClip (upper), 1.0f);
    EXPECT_EQ (softClip (-upper), -1.0f);
    // Infinite inputs must also land on the hold, not produce NaN.
    EXPECT_EQ (softClip (std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ (softClip (-std::numeric_limits<float>::infinity()), -1.0f);
}
