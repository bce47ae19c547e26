#include "engine/Sound.h"

Sound::Sound (const juce::BigInteger& notes, const juce::BigInteger& channels)
    : midiNotes (notes), midiChannels (channels)
{
}

bool Sound::appliesToNote (int midiNoteNumber)
{
    return midiNotes[midiNoteNumber];
}

bool Sound::appliesToChannel (int midiChannel)
{
    return midiChannels[midiChannel];
}
