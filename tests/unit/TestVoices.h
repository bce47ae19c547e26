/*
 * Supplies a held-note voice that adds a fixed level to every channel while it is active. Helpers
 * build note-on and note-off messages, count a processor's active voices and measure a buffer's
 * peak.
 */
#pragma once

#include "core/PluginProcessor.h"
#include "engine/HeldNoteSynthesiser.h"

// Sounds a constant level from the sample its note starts until it is stopped, so onsets,
// gains and "still sounding" are exact.
class LevelVoice : public HeldNoteVoice
{
public:
    // At 0.25, counts of one, two or three sounding voices give the distinct sums 0.25, 0.5 and
    // 0.75.
    static constexpr float level = 0.25f;

    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    using HeldNoteVoice::startNote;
    void startNote (int, float, juce::SynthesiserSound*, int, int, int, int, int) override {}
    // Clearing the note at once, with no tail, makes the voice inactive from the next render.
    void stopNote (float, bool) override { clearCurrentNote(); }
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}

    // addSample accumulates, so overlapping voices sum instead of overwriting each other.
    void renderNextBlock (juce::AudioBuffer<float>& out, int start, int n) override
    {
        if (! isVoiceActive())
            return;
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            for (int i = start; i < start + n; ++i)
                out.addSample (ch, i, level);
    }
};

namespace level_voice_test
{
// Velocity 100 is passed as a raw byte.
inline juce::MidiMessage on (int note, int channel = 1) { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100); }
inline juce::MidiMessage off (int note, int channel = 1) { return juce::MidiMessage::noteOff (channel, note); }

inline int activeVoices (LumetraAudioProcessor& p)
{
    int n = 0;
    for (int i = 0; i < p.synth.getNumVoices(); ++i)
        n += p.synth.getVoice (i)->isVoiceActive() ? 1 : 0;
    return n;
}

inline float peak (const juce::AudioBuffer<float>& b)
{
    float m = 0;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        m = juce::jmax (m, b.getMagnitude (ch, 0, b.getNumSamples()));
    return m;
}
} // namespace level_voice_test
