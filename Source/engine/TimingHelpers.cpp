#include "engine/TimingHelpers.h"

namespace
{
// Longest first; the fade-in scale runs through them backwards.
constexpr float noteLengths[29] = { 3840.0f, 2880.0f, 2400.0f, 1920.0f, 1440.0f, 1200.0f, 960.0f, 720.0f,
                                    480.0f, 360.0f, 240.0f, 180.0f, 120.0f, 90.0f, 80.0f, 60.0f, 45.0f,
                                    40.0f, 30.0f, 22.5f, 20.0f, 15.0f, 11.25f, 10.0f, 7.5f, 5.625f, 5.0f,
                                    3.75f, 2.5f };

// Multiples of 100/29 and 10000/29 rounded to two decimals, compared as doubles so a
// single-precision setting lands on the side of its exact value.
constexpr double rateEdges[28] = { 3.45, 6.9, 10.34, 13.79, 17.24, 20.69, 24.14, 27.59, 31.03, 34.48,
                                   37.93, 41.38, 44.83, 48.28, 51.72, 55.17, 58.62, 62.07, 65.52, 68.97,
                                   72.41, 75.86, 79.31, 82.76, 86.21, 89.66, 93.1, 96.55 };

constexpr double fadeInEdges[28] = { 344.83, 689.66, 1034.48, 1379.31, 1724.14, 2068.97, 2413.79,
                                     2758.62, 3103.45, 3448.28, 3793.1, 4137.93, 4482.76, 4827.59,
                                     5172.41, 5517.24, 5862.07, 6206.9, 6551.72, 6896.55, 7241.38,
                                     7586.21, 7931.03, 8275.86, 8620.69, 8965.52, 9310.34, 9655.17 };
} // namespace

float noteLengthForSyncRate (float rate) noexcept
{
    if (! (rate >= 0.0f))
        return noteLengths[28];

    const double r = rate;
    for (int band = 0; band < 28; ++band)
        if (r < rateEdges[band])
            return noteLengths[band];

    return noteLengths[28];
}

float noteLengthForFadeIn (float fadeIn) noexcept
{
    if (fadeIn == 0.0f)
        return 0.0f;

    const double f = fadeIn;
    if (! (f >= 0.01))
        return noteLengths[0];

    for (int band = 0; band < 28; ++band)
        if (f < fadeInEdges[band])
            return noteLengths[28 - band];

    return noteLengths[0];
}
