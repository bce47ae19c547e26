#pragma once

#include <cmath>

// How an oscillator's unison voices are spread: a detune offset in semitones and a left and
// right gain per voice. The voices are summed as they are, never divided by their count.
struct UnisonSpread
{
    static constexpr int maxVoices = 16;

    int count = 0;
    float width = 0.0f;
    float detune = 0.0f;   // semitones between the outermost voices
    bool valid = false;

    float detuneOffsets[maxVoices] = {};
    float leftGains[maxVoices] = {};
    float rightGains[maxVoices] = {};

    // Recomputes only when an input changed; count must lie in 0..maxVoices.
    void update (int newCount, float newWidth, float newDetune) noexcept
    {
        if (valid && newCount == count && newWidth == width && newDetune == detune)
            return;

        count = newCount;
        width = newWidth;
        detune = newDetune;
        valid = true;

        if (count == 1)
        {
            detuneOffsets[0] = 0.0f;
            leftGains[0] = rightGains[0] = 1.0f;
            return;
        }

        const float centre = static_cast<float> (count) * 0.5f - 0.5f;

        for (int i = 0; i < count; ++i)
        {
            detuneOffsets[i] = -detune / 2.0f + static_cast<float> (i) * detune / static_cast<float> (count - 1);

            // Outer voices furthest out, alternating sides: the sign flips in the upper half of an
            // odd count (so its middle voice stays centred) and again on every odd index.
            float d = std::abs (static_cast<float> (i) - centre) / centre;

            if (count % 2 == 1 && i >= count / 2)
                d = -d;
            if (i % 2 == 1)
                d = -d;

            leftGains[i] = 1.0f - width * (1.0f - d) / 2.0f;
            rightGains[i] = 1.0f - width * (1.0f + d) / 2.0f;
        }
    }
};
