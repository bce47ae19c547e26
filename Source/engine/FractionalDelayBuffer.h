#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// A delay line tuned to a frequency: it reads one period back with Catmull-Rom interpolation
// and feeds that echo, scaled, back into the line, so it is a comb filter with a positive
// (mode 0) or negative (mode 1) echo. Any other mode leaves the line silent.
class FractionalDelayBuffer
{
public:
    // Sizes the line for periods down to about 20000 / sampleRate Hz and clears it; the
    // first channel becomes the one processSample works on.
    bool prepare (int numChannels, double sampleRate);

    void setMode (int newMode) noexcept { mode = newMode; }

    // Points processSample at one channel of the line.
    void setChannel (int channel) noexcept { channelData = buffer.getWritePointer (channel); }

    // One sample through the line; advances writeIndex, which must lie in 0..length-1.
    inline float processSample (int& writeIndex, float input, float frequency, float feedback, double sampleRate) noexcept;

    juce::AudioBuffer<float> buffer;
    float* channelData = nullptr;
    int length = 0;
    int writeIndex = 0;
    int mode = 0;
};

inline float FractionalDelayBuffer::processSample (int& index, float input, float frequency, float feedback,
                                                   double sampleRate) noexcept
{
    if (mode != 0 && mode != 1)
        return 0.0f;

    const double delay = sampleRate / static_cast<double> (frequency);
    const auto lineLength = static_cast<float> (length);
    float r = std::fmod (static_cast<float> (index) - static_cast<float> (delay) + lineLength, lineLength);

    // No period to read (a frequency of 0, NaN, an unprepared line): pass the input through.
    if (! std::isfinite (r))
        return input;

    // A delay longer than the line reads one line length (or more) short of it, inside the buffer.
    if (r < 0.0f)
        r += lineLength;
    if (r >= lineLength)
        r = 0.0f;

    jassert (index >= 0 && index < length);

    const auto i = static_cast<int> (std::floor (r));
    const float t = r - static_cast<float> (i);
    const float* data = channelData;

    const double ym1 = data[(length + i - 1) % length];
    const double y0 = data[i];
    const double y1 = data[(i + 1) % length];
    const double y2 = data[(i + 2) % length];

    const auto c3 = static_cast<float> (1.5 * y0 - 0.5 * ym1 - 1.5 * y1 + 0.5 * y2);
    const auto c2 = static_cast<float> (ym1 - 2.5 * y0 + 2.0 * y1 - 0.5 * y2);
    const auto c1 = static_cast<float> (0.5 * y1 - 0.5 * ym1);

    float echo = static_cast<float> (y0) + (c2 * t * t + c3 * t * t * t + c1 * t);
    if (mode == 1)
        echo = -echo;

    channelData[index] = input + echo * feedback;

    if (++index >= length)
        index -= length;

    return input + echo;
}
