#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The one sound: the notes and MIDI channels the voices answer to.
class Sound : public juce::SynthesiserSound
{
public:
    Sound (const juce::BigInteger& notes, const juce::BigInteger& channels);

    bool appliesToNote (int midiNoteNumber) override;
    bool appliesToChannel (int midiChannel) override;

private:
    juce::BigInteger notes;
    juce::BigInteger channels;
};
