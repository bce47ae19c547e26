/*
 * Answers the synthesiser's note and channel queries from two bit sets given at construction,
 * logging each query. A set bit means the sound applies.
 */
#include "engine/Sound.h"
#include "engine/DiagnosticLog.h"

Sound::Sound (const juce::BigInteger& notesToUse, const juce::BigInteger& channelsToUse)
    : notes (notesToUse), channels (channelsToUse)
{
}

bool Sound::appliesToNote (int midiNoteNumber)
{
    DiagnosticLog::post ({ { "[appliesToNote] MidiNoteNumber: ", DiagnosticLog::integer (midiNoteNumber) } });
    return notes[midiNoteNumber];
}

bool Sound::appliesToChannel (int midiChannel)
{
    DiagnosticLog::post ({ { "[appliesToChannel] MidiChannel: ", DiagnosticLog::integer (midiChannel) } });
    return channels[midiChannel];
}
