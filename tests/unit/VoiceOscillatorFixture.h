#pragma once

#include "VoiceTestFixture.h"

#include <array>
#include <cmath>
#include <vector>

struct OscillatorTraceEntry
{
    VoiceSample sample;
    std::array<float, 3> outputs;        // oscillator1Output .. oscillator3Output
    std::array<float, 3> glided;         // unison voice 0's glided increment of oscillators 1 to 3
    float glidedSecondVoice;             // oscillator 1, unison voice 1
    float oscillator1Phase;              // oscillator 1, unison voice 0
};

// What the oscillator stages gave on every rendered sample.
struct OscillatorTrace : SampleLog<OscillatorTraceEntry>
{
    void sampleRendered (const Voice& v, const VoiceSample& s) override
    {
        add ({ s,
               { v.oscillator1Output, v.oscillator2Output, v.oscillator3Output },
               { v.glidedIncrements[0][0], v.glidedIncrements[1][0], v.glidedIncrements[2][0] },
               v.glidedIncrements[0][1],
               v.oscillator1Phases[0] });
    }

    std::vector<float> left (int oscillator) const { return column ([oscillator] (const Entry& e) { return pair (e.sample, oscillator)[0]; }); }
    std::vector<float> right (int oscillator) const { return column ([oscillator] (const Entry& e) { return pair (e.sample, oscillator)[1]; }); }
    std::vector<float> output (int oscillator) const { return column ([oscillator] (const Entry& e) { return e.outputs[(size_t) oscillator - 1]; }); }

    static std::array<float, 2> pair (const VoiceSample& s, int oscillator)
    {
        switch (oscillator)
        {
            case 1:  return { s.osc1Left, s.osc1Right };
            case 2:  return { s.osc2Left, s.osc2Right };
            case 3:  return { s.osc3Left, s.osc3Right };
            default: return { s.osc4Left, s.osc4Right };
        }
    }
};

// Oscillator 1 a sine with one unison voice at pan 0.5 and level 1, envelope 1 opening at
// once to a sustain of 1, filter off, drive at 0 dB.
inline void setPlainSine (LumetraAudioProcessor& p)
{
    *p.oscillator1Parameters.waveform = 0;
    *p.oscillator1Parameters.pan = 0.5f;
    *p.oscillator1Parameters.level = 1.0f;
    *p.unisonParameters.oscillator1Voices = 1;
    *p.envelope1Parameters.attack = 0.0f;
    *p.envelope1Parameters.sustain = 1.0f;
    *p.filterParameters.power = false;
    *p.driveParameters.gain = 0.0f;
}

// Note 69 on a voice at 88.2 kHz with setPlainSine's settings.
struct VoiceOscillatorFixture : VoiceTestFixture
{
    VoiceOscillatorFixture()
    {
        setPlainSine (processor);
    }

    // A new voice, so that its smoothers start at the settings made so far, playing `note` for
    // numSamples.
    OscillatorTrace play (int note, int numSamples, double rate = voiceRate)
    {
        voice = makeVoice (rate);
        start (note);
        return renderTrace (numSamples);
    }

    OscillatorTrace renderTrace (int numSamples)
    {
        OscillatorTrace trace;
        trace.entries.reserve ((size_t) numSamples);
        voice->sampleObserver = &trace;
        render (numSamples);
        voice->sampleObserver = nullptr;
        return trace;
    }
};

namespace oscillator_test
{
constexpr double pi = 3.14159265358979323846;

// Frequency from the first and last rising zero crossings, each placed by linear interpolation.
inline double frequencyOf (const std::vector<float>& x, double rate, size_t from = 0, size_t to = 0)
{
    to = to == 0 ? x.size() : to;
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (size_t i = from + 1; i < to; ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = (double) (i - 1) + (double) -x[i - 1] / ((double) x[i] - (double) x[i - 1]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }

    return crossings < 2 ? 0.0 : (crossings - 1) * rate / (last - first);
}

inline int risingCrossings (const std::vector<float>& x, size_t from, size_t to)
{
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
            ++crossings;
    return crossings;
}

// Amplitude of the component at `hertz` in n samples (one DFT bin).
inline double amplitudeAt (const float* x, size_t n, double hertz, double rate)
{
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        const double w = 2.0 * pi * hertz * (double) i / rate;
        re += x[i] * std::cos (w);
        im += x[i] * std::sin (w);
    }
    return 2.0 * std::sqrt (re * re + im * im) / (double) n;
}

inline double hertzOfSemitones (double semitones, double reference = 440.0)
{
    return reference * std::pow (2.0, semitones / 12.0);
}

inline double cents (double measured, double expected)
{
    return 1200.0 * std::log2 (measured / expected);
}
} // namespace oscillator_test
