#pragma once

#include <juce_core/juce_core.h>
#include <juce_audio_basics/juce_audio_basics.h>
#include <array>

// One output channel's hand-over of 512-sample blocks from the audio thread to an
// oscilloscope on the message thread. The FIFO keeps one slot free, so at most four
// blocks wait; a push into a full queue drops its block rather than wait.
class ScopeSampleQueue
{
public:
    static constexpr int blockSize = 512;
    static constexpr int numBlocks = 5;

    ScopeSampleQueue() = default;

    void push (const float* dataToPush, size_t numSamples)
    {
        jassert (numSamples <= (size_t) blockSize);

        int start1, size1, start2, size2;
        abstractFifo.prepareToWrite (1, start1, size1, start2, size2);
        jassert (size1 <= 1 && size2 == 0);

        if (size1 == 1)
            juce::FloatVectorOperations::copy (buffers[(size_t) start1].data(), dataToPush,
                                               (int) juce::jmin (numSamples, (size_t) blockSize));

        abstractFifo.finishedWrite (size1);
    }

    // True when a block was copied; an empty queue leaves the buffer as it was.
    bool pop (float* outputBuffer)
    {
        int start1, size1, start2, size2;
        abstractFifo.prepareToRead (1, start1, size1, start2, size2);
        jassert (size1 <= 1 && size2 == 0);

        if (size1 == 1)
            juce::FloatVectorOperations::copy (outputBuffer, buffers[(size_t) start1].data(), blockSize);

        abstractFifo.finishedRead (size1);
        return size1 == 1;
    }

private:
    // Zeroed so that a short push never hands the reader floats nobody wrote.
    std::array<std::array<float, blockSize>, numBlocks> buffers {};
    juce::AbstractFifo abstractFifo { numBlocks };

    JUCE_DECLARE_NON_COPYABLE (ScopeSampleQueue)
};
