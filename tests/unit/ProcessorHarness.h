#pragma once

#include "core/PluginProcessor.h"
#include <optional>

// Drives the processor the way a host does: a play head reporting tempo and position,
// preparation, then blocks of MIDI in and audio out.
struct TestPlayHead : juce::AudioPlayHead
{
    bool hasPosition = true;
    std::optional<double> bpm = 120.0;
    juce::int64 timeInSamples = 0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        PositionInfo info;
        if (bpm.has_value())
            info.setBpm (*bpm);
        info.setTimeInSamples (timeInSamples);
        info.setIsPlaying (true);
        return info;
    }
};

struct ProcessorHarness
{
    LumetraAudioProcessor processor;
    TestPlayHead playHead;
    double sampleRate;
    int blockSize;

    explicit ProcessorHarness (double rate = 44100.0, int block = 512, bool attachPlayHead = true)
        : sampleRate (rate), blockSize (block)
    {
        if (attachPlayHead)
            processor.setPlayHead (&playHead);
        prepare();
    }

    void prepare()
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    // Processes one block of numSamples; events are (sample, message) pairs.
    juce::AudioBuffer<float> process (int numSamples, const std::vector<std::pair<int, juce::MidiMessage>>& events = {})
    {
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), numSamples);
        buffer.clear();
        juce::MidiBuffer midi;
        for (auto& [pos, m] : events)
            midi.addEvent (m, pos);
        processor.processBlock (buffer, midi);
        playHead.timeInSamples += numSamples;
        return buffer;
    }

        // Replaces the voices with test voices of type V (same count).
    template <typename V>
    void useVoices (int count)
    {
        processor.synth.clearVoices();
        for (int i = 0; i < count; ++i)
            processor.synth.addVoice (new V());
    }

    // Renders numSamples in host blocks of blockSize into one buffer.
    juce::AudioBuffer<float> render (int numSamples, const std::vector<std::pair<int, juce::MidiMessage>>& events = {})
    {
        juce::AudioBuffer<float> out (processor.getTotalNumOutputChannels(), numSamples);
        for (int start = 0; start < numSamples; start += blockSize)
        {
            const int n = juce::jmin (blockSize, numSamples - start);
            std::vector<std::pair<int, juce::MidiMessage>> blockEvents;
            for (auto& [pos, m] : events)
                if (pos >= start && pos < start + n)
                    blockEvents.emplace_back (pos - start, m);
            auto block = process (n, blockEvents);
            for (int ch = 0; ch < out.getNumChannels(); ++ch)
                out.copyFrom (ch, start, block, ch, 0, n);
        }
        return out;
    }
};
