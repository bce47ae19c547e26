#pragma once

#include <cstring>
#include <limits>

// One second-order section of the voice's state-variable filter, integrated with the
// trapezoidal rule in double precision. The filter type chooses g (the prewarped frequency),
// k (the damping) and the output weights; the coefficients are rebuilt from those whenever
// g or k changes, so the integrator states carry straight across any change of frequency or type.
struct FilterSection
{
    double a1 = 0.0, a2 = 0.0, a3 = 0.0;
    double m0 = 0.0, m1 = 0.0, m2 = 0.0;   // weights of the input, band-pass and low-pass signals
    double linearGain = 1.0, linearGainRoot = 1.0;  // A and sqrt A of the peak and shelf types
    double ic1eq = 0.0, ic2eq = 0.0;
    double band = 0.0, low = 0.0, difference = 0.0;
    double madeFromG = std::numeric_limits<double>::quiet_NaN(), madeFromK = 0.0;   // a1 to a3 were made from these

    // Advances the section by one sample and returns m0 x + m1 band + m2 low.
    double processSample (double x, double g, double k, double weight0, double weight1, double weight2) noexcept
    {
        // The frequency and damping mostly hold still from one sample to the next.
        if (std::memcmp (&g, &madeFromG, sizeof (g)) != 0 || std::memcmp (&k, &madeFromK, sizeof (k)) != 0)
        {
            a1 = 1.0 / (1.0 + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
            madeFromG = g;
            madeFromK = k;
        }

        m0 = weight0;
        m1 = weight1;
        m2 = weight2;

        difference = x - ic2eq;
        band = a1 * ic1eq + a2 * difference;
        low = ic2eq + a2 * ic1eq + a3 * difference;

        ic1eq = 2.0 * band - ic1eq;
        ic2eq = 2.0 * low - ic2eq;

        return m0 * x + m1 * band + m2 * low;
    }
};
