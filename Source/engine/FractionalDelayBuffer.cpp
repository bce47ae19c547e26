#include "engine/FractionalDelayBuffer.h"

#include <algorithm>

bool FractionalDelayBuffer::prepare (int numChannels, double sampleRate)
{
    // Product in single precision: the length at 88200 Hz depends on it.
    const float samples = static_cast<float> (sampleRate) * static_cast<float> (sampleRate / 20000.0);
    length = static_cast<int> (std::max (0.0f, samples)) + 1;

    buffer.setSize (numChannels, length, false, false, false);
    buffer.clear();
    channelData = numChannels > 0 ? buffer.getWritePointer (0) : nullptr;
    writeIndex = 0;
    return true;
}
