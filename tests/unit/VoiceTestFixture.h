/*
 * Builds a Voice wired to the parameter holders of a real processor and drives it directly: the
 * constructor makes a Sound covering the notes and channels set below, then a voice at voiceRate,
 * and tests call start and render in turn. SampleLog and SampleRecorder are observers that keep
 * one entry per rendered sample, so a test can read the voice's state sample by sample after a
 * render.
 */
#pragma once

#include <gtest/gtest.h>

#include "core/PluginProcessor.h"
#include "engine/Sound.h"
#include "engine/Voice.h"

#include <functional>
#include <memory>
#include <vector>

// A voice on the holders of a real processor, run at a doubled host rate, driven directly.
struct VoiceTestFixture : ::testing::Test
{
    // Twice 44100; every voice the constructor makes runs at this rate, and makeVoice takes
    // another rate when a test needs one.
    static constexpr double voiceRate = 88200.0;

    // Declared before sound and voice, so its parameter holders already exist when the constructor
    // builds the voice from their addresses.
    LumetraAudioProcessor processor;
    juce::SynthesiserSound::Ptr sound;
    std::unique_ptr<Voice> voice;

    VoiceTestFixture()
    {
        juce::BigInteger notes, channels;
        // Sets 127 bits starting at bit 0.
        notes.setRange (0, 127, true);
        // Bits 1 to 16, one per MIDI channel as JUCE numbers them from 1.
        channels.setRange (1, 16, true);
        // Held by the reference-counted pointer for the fixture's whole life, since start hands
        // the voice only the raw pointer.
        sound = new Sound (notes, channels);
        voice = makeVoice (voiceRate);
    }

    // Each voice made here points at the same holders of the one processor, so a parameter set on
    // the processor reaches all of them.
    std::unique_ptr<Voice> makeVoice (double rate)
    {
        auto& p = processor;
        auto v = std::make_unique<Voice> (&p.oscillator1Parameters, &p.oscillator2Parameters, &p.oscillator3Parameters,
                                          &p.oscillator4Parameters, &p.driveParameters, &p.filterParameters,
                                          &p.envelope1Parameters, &p.envelope2Parameters, &p.lfo1Parameters,
                                          &p.lfo2Parameters, &p.glideParameters, &p.voicingParameters,
                                          &p.unisonParameters, &p.pitchwheelParameters, &p.velocityParameters,
                                          &p.aftertouchParameters, &p.controller1Parameters, &p.controller2Parameters);
        v->setCurrentPlaybackSampleRate (rate);
        return v;
    }

    void start (int note = 60, float velocity = 1.0f, int wheel = 8192, int controllerNumber = 0,
                int controllerValue = 0, int pressedKeys = 1)
    {
        // Defaults give middle C at full velocity, the pitch wheel at its 14-bit centre of 8192,
        // controller 0 at value 0 and one key held.
        voice->startNote (note, velocity, sound.get(), wheel, controllerNumber, controllerValue, pressedKeys, 0);
    }

    // One render call of numSamples into a fresh, cleared buffer.
    juce::AudioBuffer<float> render (int numSamples, int numChannels = 2)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        // Cleared so that only what this one call writes or adds is left in the buffer.
        buffer.clear();
        voice->renderNextBlock (buffer, 0, numSamples);
        return buffer;
    }
};

// Keeps one Entry per rendered sample; onSample, when set, runs after the sample's entry is taken.
template <typename EntryType>
struct SampleLog : VoiceSampleObserver
{
    using Entry = EntryType;

    std::vector<Entry> entries;
    // Receives the index of the entry just added, so entries[index] is the current sample.
    std::function<void (int index)> onSample;

    // One value of every entry, in sample order.
    template <typename Get>
    std::vector<float> column (Get get) const
    {
        std::vector<float> values;
        values.reserve (entries.size());
        for (const auto& e : entries)
            values.push_back (get (e));
        return values;
    }

protected:
    void add (const Entry& entry)
    {
        entries.push_back (entry);

        // Runs only after the push, so the callback can read the entry it is told about.
        if (onSample)
            onSample ((int) entries.size() - 1);
    }
};

struct RecordedSample
{
    float amplitude;
    bool envelope1Releasing;
    float envelope1Output;
    // Sized by ModulationTarget::count and filled from the voice's own array of that name.
    float modulatedValues[ModulationTarget::count];
};

// Records what every rendered sample saw.
struct SampleRecorder : SampleLog<RecordedSample>
{
    // Called by the voice for each sample it renders, so the envelope state read here is the state
    // at that sample.
    void sampleRendered (const Voice& v, const VoiceSample& sample) override
    {
        // The {} zeroes modulatedValues before the voice's values are copied over it.
        Entry e { sample.amplitude, v.envelope1.isReleasing(), v.envelope1.getOutput(), {} };
        std::copy (std::begin (v.modulatedValues), std::end (v.modulatedValues), e.modulatedValues);
        add (e);
    }
};
