#pragma once

#include "Oscilloscope/ScopeSampleQueue.h"

// Gathers 512 output samples after each rising crossing of the trigger level, so the
// oscilloscope shows a steady trace, and hands them to its queue.
class ScopeTriggerCollector
{
public:
    static constexpr float triggerLevel = 0.001f;
    static constexpr float restartSample = 100.0f;

    explicit ScopeTriggerCollector (ScopeSampleQueue& queueToUse) : queue (queueToUse) {}

    void process (const float* samples, size_t numSamples)
    {
        size_t index = 0;

        while (state == State::waitingForTrigger && index < numSamples)
        {
            const auto s = samples[index++];

            if (s >= triggerLevel && previousSample < triggerLevel)
            {
                numCollected = 0;
                state = State::collecting;
                break;
            }

            previousSample = s;
        }

        while (state == State::collecting && index < numSamples)
        {
            buffer[numCollected++] = samples[index++];

            if (numCollected == buffer.size())
            {
                queue.push (buffer.data(), buffer.size());
                state = State::waitingForTrigger;
                previousSample = restartSample;
                return; // at most one block per audio block
            }
        }
    }

private:
    enum class State { waitingForTrigger, collecting };

    std::array<float, ScopeSampleQueue::blockSize> buffer {};
    State state = State::waitingForTrigger;
    ScopeSampleQueue& queue;
    size_t numCollected = 0;
    float previousSample = restartSample;

    JUCE_DECLARE_NON_COPYABLE (ScopeTriggerCollector)
};
