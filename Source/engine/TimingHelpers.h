#pragma once

// Note lengths count 60 per quarter note: at a tempo of B beats per minute a length L
// lasts L / B seconds.

// The note length of a tempo-synced LFO rate on the 0..100 scale (29 bands, "16 bars" first).
float noteLengthForSyncRate (float rate) noexcept;

// The note length of a synced fade-in on the 0..10000 scale; 0 means no fade-in.
float noteLengthForFadeIn (float fadeIn) noexcept;

// One sample of the exponential glide of value towards target: after glideTimeMs about
// e^-2pi of the distance remains. A step that would reach or pass the target lands on it.
inline void applyGlide (float& value, float sampleRate, float target, float glideTimeMs) noexcept
{
    if (glideTimeMs > 0.0f)
    {
        const float stepsPerGlide = glideTimeMs / 1000.0f * sampleRate;

        // A fraction of 2 or more per step would oscillate and diverge; 1 or more overshoots.
        if (6.2831855f / stepsPerGlide < 1.0f)
        {
            value = value + (target - value) / stepsPerGlide * 6.2831855f;
            return;
        }
    }

    value = target;
}
