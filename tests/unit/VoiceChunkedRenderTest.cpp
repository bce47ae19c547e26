/*
 * Renders the same note schedule twice for each patch and requires both outputs to be equal bit
 * for bit. One render runs with no sample observer on the voices; the other runs with an observer
 * that ignores every sample. Each render builds its own harness, sets parameters by name, gives
 * every voice the same noise seed by index and then plays fixed blocks. The blocks are copied into
 * one long buffer for comparison.
 */
#include <gtest/gtest.h>
#include "ProcessorHarness.h"
#include "engine/Voice.h"

#include <cstring>

// A render call with nothing routed runs its stages chunk by chunk; one with a sample observer
// runs them sample by sample. Both orders must give the same output, bit for bit.
namespace
{
using Settings = std::vector<std::pair<const char*, float>>;

// Matches the full parameter name, up to 200 characters, and converts the plain value to
// normalised before setting it. A name that matches nothing fails the test instead of being
// skipped silently.
void setParameter (LumetraAudioProcessor& p, const char* name, float plain)
{
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getName (200) == juce::String (name))
            {
                ranged->setValueNotifyingHost (ranged->convertTo0to1 (plain));
                return;
            }

    ADD_FAILURE() << "no parameter " << name;
}

struct IgnoringObserver : VoiceSampleObserver
{
    // The empty body keeps the output unchanged; only the observer's presence selects the
    // sample-by-sample path.
    void sampleRendered (const Voice&, const VoiceSample&) override {}
};

// Three overlapping notes, a parameter change while they sound (`later`, which starts ramps),
// the notes' ends and one more note; blocks of odd length so that notes start and end
// mid-chunk.
juce::AudioBuffer<float> render (const Settings& settings, const Settings& later, bool sampleBySample)
{
    ProcessorHarness h (48000.0, 512);
    IgnoringObserver observer;

    for (const auto& [name, value] : settings)
        setParameter (h.processor, name, value);

    for (int i = 0; i < h.processor.synth.getNumVoices(); ++i)
    {
        auto& voice = dynamic_cast<Voice&> (*h.processor.synth.getVoice (i));
        // Seeding by voice index makes the noise identical in both renders, so any difference
        // comes from the render order.
        voice.waveformGenerator.setNoiseSeed (100 + i);
        voice.sampleObserver = sampleBySample ? &observer : nullptr;
    }

    // 24 blocks of 301 samples give 7224 samples. The odd length keeps block edges off any chunk
    // grid.
    constexpr int blocks = 24, blockLength = 301;
    juce::AudioBuffer<float> out (h.processor.getTotalNumOutputChannels(), blocks * blockLength);

    for (int block = 0; block < blocks; ++block)
    {
        std::vector<std::pair<int, juce::MidiMessage>> events;

        // Event positions are sample offsets within the block.
        if (block == 0)
            events = { { 10, juce::MidiMessage::noteOn (1, 60, 0.8f) }, { 200, juce::MidiMessage::noteOn (1, 67, 0.5f) } };
        if (block == 2)
            events = { { 100, juce::MidiMessage::noteOn (1, 72, 1.0f) } };
        // Changing parameters before processing block 6 starts their ramps while all three notes
        // sound.
        if (block == 6)
            for (const auto& [name, value] : later)
                setParameter (h.processor, name, value);
        if (block == 14)
            events = { { 5, juce::MidiMessage::noteOff (1, 60) }, { 250, juce::MidiMessage::noteOff (1, 67) } };
        if (block == 18)
            events = { { 0, juce::MidiMessage::noteOff (1, 72) }, { 77, juce::MidiMessage::noteOn (1, 48, 0.9f) } };

        const auto buffer = h.process (blockLength, events);

        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            out.copyFrom (ch, block * blockLength, buffer, ch, 0, blockLength);
    }

    return out;
}

// memcmp compares raw bits, so even a sign-of-zero difference counts. Both buffers come from the
// same harness settings and so share size and channel count.
bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace

TEST (VoiceChunkedRender, GivesTheSameOutputAsRenderingSampleBySample)
{
    struct Case { const char* label; Settings settings, later; };
    const Case cases[] = {
        { "default patch, cutoff and drive ramp", {}, { { "Filter | Cutoff", 1500.0f }, { "Drive | Gain", 9.0f } } },
        { "unison oscillators, the level ramps",
          { { "Unison | Oscillator 1 Voices", 4 }, { "Unison | Oscillator 1 Width", 0.7f }, { "Unison | Oscillator 1 Detune", 0.5f },
            { "Oscillator 2 | Power", 1 }, { "Oscillator 2 | Waveform", 0 }, { "Oscillator 2 | Waveshaper", 2 },
            { "Unison | Oscillator 2 Voices", 16 }, { "Unison | Oscillator 2 Detune", 0.8f },
            { "Oscillator 3 | Power", 1 }, { "Unison | Oscillator 3 Voices", 3 } },
          { { "Oscillator 1 | Level", 0.9f }, { "Oscillator 2 | Shape", 0.2f } } },
        { "phase and ring modulation between oscillators",
          { { "Oscillator 2 | Power", 1 }, { "Oscillator 3 | Power", 1 }, { "Oscillator 1 | Modulator", 1 },
            { "Oscillator 1 | Modulation", 0.6f }, { "Oscillator 2 | Modulator", 4 }, { "Oscillator 2 | Modulation", 0.4f } },
          { { "Oscillator 1 | Modulator", 3 } } },
        { "filtered noise, 24 dB filter, drive backward",
          { { "Oscillator 4 | Power", 1 }, { "Oscillator 4 | Cutoff", 3000.0f }, { "Unison | Oscillator 4 Voices", 2 },
            { "Filter | Type", 1 }, { "Filter | Resonance", 0.6f }, { "Drive | Gain", 12.0f }, { "Drive | Backward", 1 },
            { "Filter | Oscillator 4", 0 } },
          { { "Filter | Type", 0 }, { "Filter | Mix", 0.5f } } },
        { "glide, envelope 2 and an LFO running unrouted",
          { { "Glide | Time", 120.0f }, { "Envelope 2 | Power", 1 }, { "LFO 1 | Power", 1 }, { "Envelope 1 | Release", 40.0f } },
          { { "Filter | Power", 0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto chunked = render (c.settings, c.later, false);
        const auto sampleBySample = render (c.settings, c.later, true);

        // The output must be audible; two silent renders would match trivially.
        EXPECT_GT (chunked.getMagnitude (0, chunked.getNumSamples()), 0.01f);
        EXPECT_TRUE (sameBits (chunked, sampleBySample));
    }
}
