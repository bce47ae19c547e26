#pragma once

#include <cmath>

// Attack-decay-sustain-release envelope stepped once per sample: linear attack, decay and
// release bent by a fixed power of the stage ramp. Plain data, no allocation, no locks.
class AdsrEnvelope
{
public:
    enum State : int { attackState = 0, decayState = 1, sustainState = 2, releaseState = 3, idleState = 4 };

    // Close to, but deliberately not exactly, 2^1.25: the curve's shape is part of the sound.
    static constexpr double curveExponent = 2.3784142402328;

    AdsrEnvelope (float attackSeconds = 0.0f, float decaySeconds = 0.0f,
                  float sustainLevel = 0.0f, float releaseSeconds = 0.0f) noexcept;

    // New values apply from the next sample of whatever stage is running.
    void setParameters (float attackSeconds, float decaySeconds, float sustainLevel, float releaseSeconds) noexcept
    {
        attack = attackSeconds;
        decay = decaySeconds;
        sustain = sustainLevel;
        release = releaseSeconds;
    }

    // A retrigger during the release climbs from the release ramp rather than from silence.
    void noteOn() noexcept
    {
        if (state != releaseState)
        {
            output = 0.0f;
            ramp = 0.0f;
        }
        state = attackState;
    }

    void noteOff() noexcept
    {
        if (state == attackState || state == decayState || state == sustainState)
        {
            ramp = 1.0f;
            releaseStart = output;
            state = releaseState;
        }
    }

    // Output keeps its value until the next process call.
    void reset() noexcept
    {
        ramp = 0.0f;
        state = idleState;
    }

    inline void process (float sampleRate) noexcept;

    float getOutput() const noexcept { return output; }
    int getState() const noexcept { return state; }
    bool isActive() const noexcept { return state == attackState || state == decayState || state == sustainState; }
    bool isReleasing() const noexcept { return state == releaseState; }
    bool isIdle() const noexcept { return state == idleState; }

private:
    static double stepFor (float seconds, float sampleRate) noexcept
    {
        // Product in single precision, quotient in double: the stage lengths depend on it.
        return 1.0 / static_cast<double> (seconds * sampleRate);
    }

    int state = idleState;
    float output = 0.0f;
    float ramp = 0.0f;
    float releaseStart = 0.0f;
    float attack = 0.0f;
    float decay = 0.0f;
    float sustain = 0.0f;
    float release = 0.0f;
    float sampleRate = 0.0f;
};

// Each call handles exactly one stage; a stage that ends hands over on the next sample.
inline void AdsrEnvelope::process (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;

    switch (state)
    {
        case attackState:
            if (attack > 0.0f)
            {
                ramp = static_cast<float> (static_cast<double> (ramp) + stepFor (attack, newSampleRate));
                output = ramp;
                if (! (ramp >= 1.0f))
                    return;
            }
            ramp = 1.0f;
            state = decayState;
            return;

        case decayState:
        {
            if (decay > 0.0f)
            {
                ramp = static_cast<float> (static_cast<double> (ramp) - stepFor (decay, newSampleRate));
                double c = std::pow (static_cast<double> (ramp), curveExponent);
                c = (c >= 0.0) ? (c > 1.0 ? 1.0 : c) : 0.0; // a negative ramp yields NaN: counts as 0
                output = std::fma (static_cast<float> (c), 1.0f - sustain, sustain);
                if (! (output <= sustain))
                    return;
            }
            ramp = sustain;
            state = sustainState;
            return;
        }

        case sustainState:
            output = ramp = sustain;
            return;

        case releaseState:
            if (release > 0.0f)
            {
                ramp = static_cast<float> (static_cast<double> (ramp) - stepFor (release, newSampleRate));
                const double curve = ramp > 0.0f ? std::pow (static_cast<double> (ramp), curveExponent) : 0.0;
                output = static_cast<float> (curve * static_cast<double> (releaseStart));
                if (output > 0.0f)
                    return;
            }
            ramp = 0.0f;
            state = idleState;
            return;

        case idleState:
            output = ramp;
            return;

        default:
            return;
    }
}
