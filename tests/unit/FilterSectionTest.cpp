#include <gtest/gtest.h>

#include "engine/FilterSection.h"

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double rate = 48000.0;
constexpr double cutoff = 1000.0;

double prewarp (double frequency) { return std::tan (pi * frequency / rate); }

struct Weights { double m0, m1, m2; };
constexpr Weights lowPass { 0, 0, 1 }, bandPass { 0, 1, 0 };

// Steady-state gain of a sine through a fresh section: one DFT bin over whole cycles after settling.
double measuredGainDb (double frequency, double k, Weights w)
{
    FilterSection s;
    const double g = prewarp (cutoff);
    const int settle = (int) rate / 2;
    const int cycles = (int) std::ceil (frequency * 0.1);
    const int length = (int) std::lround (cycles * rate / frequency);
    const double exactFrequency = cycles * rate / length;

    std::complex<double> bin;
    for (int n = 0; n < settle + length; ++n)
    {
        const double phase = 2.0 * pi * exactFrequency * n / rate;
        const double y = s.processSample ((float) std::sin (phase), g, k, w.m0, w.m1, w.m2);
        if (n >= settle)
            bin += y * std::polar (1.0, -phase);
    }
    return 20.0 * std::log10 (2.0 * std::abs (bin) / length);
}

// The analog prototype s^2 + k s + 1 through the bilinear transform prewarped at the cutoff.
double analyticGainDb (double frequency, double k, Weights w)
{
    const std::complex<double> s (0.0, std::tan (pi * frequency / rate) / prewarp (cutoff));
    const auto h = (w.m0 * (s * s + k * s + 1.0) + w.m1 * s + w.m2) / (s * s + k * s + 1.0);
    return 20.0 * std::log10 (std::abs (h));
}

double settleOnDc (Weights w, FilterSection& s, double g, double k, int samples = 20000)
{
    double y = 0.0;
    for (int n = 0; n < samples; ++n)
        y = s.processSample (1.0f, g, k, w.m0, w.m1, w.m2);
    return y;
}
} // namespace

TEST (FilterSection, StartsNeutralAndSettlesOnDc)
{
    const FilterSection fresh;
    EXPECT_EQ (fresh.linearGain, 1.0);
    EXPECT_EQ (fresh.linearGainRoot, 1.0);
    EXPECT_EQ (fresh.ic1eq, 0.0);
    EXPECT_EQ (fresh.ic2eq, 0.0);

    for (double k : { std::sqrt (2.0), 0.1 })
    {
        FilterSection low, band;
        EXPECT_NEAR (settleOnDc (lowPass, low, prewarp (cutoff), k), 1.0, 1e-9) << k;
        EXPECT_NEAR (settleOnDc (bandPass, band, prewarp (cutoff), k), 0.0, 1e-9) << k;
    }
}

TEST (FilterSection, MagnitudeMatchesTheTrapezoidalResponse)
{
    struct Case { const char* name; Weights w; double k; };
    const double k12 = std::sqrt (2.0);
    const Case cases[] { { "low-pass", lowPass, k12 },            { "resonant low-pass", lowPass, 0.2 },
                         { "band-pass", bandPass, k12 },          { "high-pass", { 1, -k12, -1 }, k12 },
                         { "notch", { 1, -k12, 0 }, k12 },        { "peak, A^2 = 4", { 1, k12 * 3.0, 0 }, k12 } };

    for (const auto& c : cases)
        for (double f : { 100.0, 700.0, 1000.0, 3000.0, 12000.0 })
        {
            const double analytic = analyticGainDb (f, c.k, c.w);
            if (analytic < -80.0)
                continue; // below what one bin of a double-precision run resolves cleanly
            EXPECT_NEAR (measuredGainDb (f, c.k, c.w), analytic, 0.01) << c.name << " at " << f << " Hz";
        }
}

TEST (FilterSection, CoefficientAndTypeChangesContinueFromTheStates)
{
    // On DC the steady state (no band signal, the low-pass state at the input) is the same for
    // every frequency and damping, so a section that keeps its states stays exactly there.
    FilterSection s;
    ASSERT_NEAR (settleOnDc (lowPass, s, prewarp (1000.0), 1.4), 1.0, 1e-9);
    const double ic1 = s.ic1eq, ic2 = s.ic2eq;

    EXPECT_NEAR (s.processSample (1.0f, prewarp (8000.0), 0.3, 0, 0, 1), 1.0, 1e-9);
    EXPECT_NEAR (s.ic1eq, ic1, 1e-9);
    EXPECT_NEAR (s.ic2eq, ic2, 1e-9);
    EXPECT_NEAR (s.a1, 1.0 / (1.0 + prewarp (8000.0) * (prewarp (8000.0) + 0.3)), 1e-15);

    // Switching to a high-pass weighting reads the same states: nothing passes at DC.
    EXPECT_NEAR (s.processSample (1.0f, prewarp (200.0), 2.0, 1, -2.0, -1), 0.0, 1e-9);

    // On a running sine a cutoff jump changes the output's slope, never its value: the step
    // after the jump moves no further than the signal itself can in one sample.
    FilterSection running;
    const double step = 2.0 * pi * 440.0 / rate;
    double previous = 0.0;
    for (int n = 0; n < 4000; ++n)
    {
        const double g = n < 2000 ? prewarp (5000.0) : prewarp (300.0);
        const double y = running.processSample ((float) std::sin (step * n), g, 1.4, 0, 0, 1);
        if (n > 100)
        {
            ASSERT_LT (std::abs (y - previous), 2.0 * step) << n;
        }
        previous = y;
    }
}
