#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

// Periodic waveforms of a phase in radians (nominally 0..2pi; the callers wrap after the
// sample on which it passes 2pi), white and pink noise, and the LFOs' sample-and-hold.
// Per-sample: nothing here allocates or locks.
class WaveformGenerator
{
public:
    static constexpr float pi = 3.1415927f;
    static constexpr float halfPi = 1.5707964f;
    static constexpr float threeHalfPi = 4.712389f;
    static constexpr float twoPi = 6.2831855f;

    static float sine (float phase) noexcept { return std::sin (phase); }

    static float triangle (float phase) noexcept
    {
        if (phase <= halfPi)
            return phase / halfPi;
        if (phase <= threeHalfPi)
            return static_cast<float> (2.0 - 2.0 * static_cast<double> (phase) / static_cast<double> (pi));
        return phase / halfPi - 4.0f;
    }

    static float sawtooth (float phase) noexcept { return phase <= pi ? phase / pi : phase / pi - 2.0f; }
    static float square (float phase) noexcept { return phase <= pi ? 1.0f : -1.0f; }
    static float rampUp (float phase) noexcept { return phase / pi - 1.0f; }
    static float rampDown (float phase) noexcept { return 1.0f - phase / pi; }

    // A trapezoid: the triangle doubled and clipped.
    static float clippedTriangle (float phase) noexcept
    {
        const double doubled = 2.0 * static_cast<double> (triangle (phase));
        return static_cast<float> (doubled > 1.0 ? 1.0 : (doubled < -1.0 ? -1.0 : doubled));
    }

    static float pulse (float phase, float width) noexcept { return phase <= twoPi * width ? 1.0f : -1.0f; }

    // Small k approaches a square wave, large k a sine.
    static float shapedSine (float phase, float k) noexcept
    {
        const float bent = std::atan (std::sin (phase) / k);
        return static_cast<float> (static_cast<double> (bent) * (1.0 / static_cast<double> (std::atan (1.0f / k))));
    }

    // Uniform in -1 <= v < 1.
    float whiteNoise() noexcept
    {
        return static_cast<float> (2.0 * static_cast<double> (random.nextFloat()) - 1.0);
    }

    // Paul Kellet's refined pink-noise filter over the white source.
    float pinkNoise() noexcept
    {
        const double w = whiteNoise();
        double* b = pinkState;
        b[0] = 0.99886 * b[0] + 0.0555179 * w;
        b[1] = 0.99332 * b[1] + 0.0750759 * w;
        b[2] = 0.969 * b[2] + 0.153852 * w;
        b[3] = 0.8665 * b[3] + 0.3104856 * w;
        b[4] = 0.55 * b[4] + 0.5329522 * w;
        b[5] = -0.7616 * b[5] - 0.016898 * w;
        const double sum = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + 0.5362 * w;
        b[6] = 0.115926 * w;
        return static_cast<float> (static_cast<double> (static_cast<float> (sum)) * 0.12348);
    }

    // Draws a new value on the sample on which the phase passes 2pi, otherwise repeats the
    // held one. The held value is one for the whole process: every "Random" LFO of every
    // voice and instance shares it, so a draw by one changes what all the others return.
    static float sampleAndHold (float phase) noexcept
    {
        if (phase > twoPi)
        {
            const auto drawn = static_cast<float> (2.0 * static_cast<double> (std::rand()) / 2147483647.0 - 1.0);
            heldRandomValue.store (drawn, std::memory_order_relaxed);
            return drawn;
        }
        return heldRandomValue.load (std::memory_order_relaxed);
    }

    // For tests: makes the noise of this generator repeatable. The held random value follows
    // std::rand, which std::srand seeds.
    void setNoiseSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

private:
    juce::Random random;
    double pinkState[7] = {};

    static std::atomic<float> heldRandomValue;
};
