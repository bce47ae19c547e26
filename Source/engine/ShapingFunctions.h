#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

// The voice's stateless shapers. Phase arguments are normalised (cycles). Exponentials go
// through JUCE's Pade approximation over the whole argument, and its drift away from e^x
// for large arguments is part of the sound (see softClip).

// Moves the middle of the cycle to bendPoint: 0..b maps onto 0..0.5 and b..1 onto 0.5..1.
inline float bendPhase (float phase, float bendPoint) noexcept
{
    const double x = phase;
    const double b = bendPoint;

    if (phase < bendPoint)
        return b == 0.0 ? 0.0f : static_cast<float> (0.5 * x / b);

    // At a bend point of 1 the upper segment is empty; a phase that reaches the end of the
    // cycle (or passes it on a wrapping sample) takes the end value.
    if (b == 1.0)
        return 1.0f;

    return static_cast<float> (0.5 + 0.5 * (x - b) / (1.0 - b));
}

// Bends x towards a hard step as amount goes to 1 and flattens it towards 0 as it goes to -1.
inline float saturate (float x, float amount) noexcept
{
    // The curve's limit at full amount is the sign of x; the formula itself would divide by zero.
    if (amount == 1.0f)
        return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);

    const auto k = static_cast<float> (2.0 * static_cast<double> (amount) / (1.0 - static_cast<double> (amount)));
    const float kx = k * std::abs (x);
    const double y = (static_cast<double> (k) + 1.0) * static_cast<double> (x) / (1.0 + static_cast<double> (kx));

    if (! (y >= -1.0))
        return -1.0f;
    return static_cast<float> (y > 1.0 ? 1.0 : y);
}

// phase * 2^octaves, reduced to one cycle when it passes the end of one.
inline float multiplyPhase (float phase, float octaves) noexcept
{
    const auto r = static_cast<float> (static_cast<double> (phase)
                                       * juce::dsp::FastMathApproximations::exp (static_cast<double> (octaves) * 0.69314718056));
    return r > 1.0f ? std::fmod (r, 1.0f) : r;
}

// Two-thirds soft clip of x/2: unchanged while |x| <= 2/3, bent up to |x| = 4/3, held at +-1
// beyond. The square is taken as FastExp (2 log d), so just below 4/3 the curve dips under
// the exact parabola before it reaches 1.
inline float softClip (float x) noexcept
{
    // The linear part is x itself wherever halving and doubling are exact (x = 0 or
    // |x| >= 2^-125); 2 x 0.33333334f is exactly 0.6666667f.
    const float magnitude = std::abs (x);
    if (magnitude <= 0.6666667f && (magnitude >= 2.3509887e-38f || x == 0.0f))
        return x;

    const float h = 0.5f * x;

    if (h > 0.6666667f)
        return 1.0f;

    if (h > 0.33333334f)
    {
        const double d = 2.0 - 3.0 * static_cast<double> (h);
        if (d <= 0.0)
            return 1.0f;
        return static_cast<float> (1.0 - juce::dsp::FastMathApproximations::exp (2.0 * std::log (d)) / 3.0);
    }

    if (h >= -0.33333334f)
        return 2.0f * h;

    if (h >= -0.6666667f)
    {
        const double d = 2.0 + 3.0 * static_cast<double> (h);
        if (d <= 0.0)
            return -1.0f;
        return static_cast<float> (juce::dsp::FastMathApproximations::exp (2.0 * std::log (d)) / 3.0 - 1.0);
    }

    return -1.0f;
}

// 0 below the threshold, then a ramp that reaches 1 at x = 1.
inline float rampAbove (float x, float threshold) noexcept
{
    if (x < threshold)
        return 0.0f;
    return static_cast<float> ((static_cast<double> (x) - threshold) / (1.0 - static_cast<double> (threshold)));
}

inline float invertBelow (float x, float threshold) noexcept
{
    return x < threshold ? -x : x;
}

// Folds values outside -1..1 back with a period of 4.
inline float fold (float x) noexcept
{
    if (x > 1.0f)
    {
        const double r = std::fmod (static_cast<double> (x) - 1.0, 4.0);
        return static_cast<float> (std::abs (r - 2.0) / 2.0);
    }
    if (x < -1.0f)
    {
        const float r = std::fmod (x - 1.0f, 4.0f);
        return (std::abs (std::abs (r) - 2.0f) - 2.0f) / 2.0f;
    }
    return x;
}

// Wraps values outside -1..1 back towards 0 with a period of 2.
inline float wrap (float x) noexcept
{
    if (x > 1.0f)
        return static_cast<float> (std::fmod (static_cast<double> (x) - 1.0, 2.0) / 2.0);
    if (x < -1.0f)
        return static_cast<float> (-std::abs (std::fmod (static_cast<double> (x) - 1.0, 2.0)) / 2.0);
    return x;
}

// 2n + 1 levels over -1..1.
inline float quantise (int steps, float x) noexcept
{
    const auto level = static_cast<float> (std::round ((static_cast<double> (x) + 1.0) * steps));
    return level / static_cast<float> (steps) - 1.0f;
}
