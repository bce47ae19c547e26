#include "engine/HeldNoteSynthesiser.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
// JUCE 8's approximate equality (absolute floor and relative epsilon; non-finite values only
// equal themselves), which decides whether a new rate is a change at all.
bool approximatelyEqualRate (double a, double b) noexcept
{
    if (! (std::isfinite (a) && std::isfinite (b)))
        return std::equal_to<double>() (a, b);

    const auto difference = std::abs (a - b);

    return difference <= std::numeric_limits<double>::min()
        || difference <= std::numeric_limits<double>::epsilon() * std::max (std::abs (a), std::abs (b));
}

float velocityOf (const juce::MidiMessage& m) noexcept
{
    return (float) m.getVelocity() / 127.0f;
}
} // namespace

HeldNoteSynthesiser::HeldNoteSynthesiser()
{
    heldNotes.ensureStorageAllocated (128);
}

void HeldNoteSynthesiser::renderNextBlock (juce::AudioBuffer<float>& outputAudio, const juce::MidiBuffer& inputMidi,
                                           int startSample, int numSamples)
{
    processNextBlock (outputAudio, inputMidi, startSample, numSamples);
}

void HeldNoteSynthesiser::renderNextBlock (juce::AudioBuffer<double>& outputAudio, const juce::MidiBuffer& inputMidi,
                                           int startSample, int numSamples)
{
    processNextBlock (outputAudio, inputMidi, startSample, numSamples);
}

void HeldNoteSynthesiser::setMinimumRenderingSubdivisionSize (int numSamples, bool shouldBeStrict) noexcept
{
    juce::Synthesiser::setMinimumRenderingSubdivisionSize (numSamples, shouldBeStrict);
    minimumSubBlockSize = numSamples;
    subBlockSubdivisionIsStrict = shouldBeStrict;
}

void HeldNoteSynthesiser::setCurrentPlaybackSampleRate (double newRate)
{
    if (approximatelyEqualRate (getSampleRate(), newRate))
        return;

    juce::Synthesiser::setCurrentPlaybackSampleRate (newRate);
}

template <typename FloatType>
void HeldNoteSynthesiser::processNextBlock (juce::AudioBuffer<FloatType>& outputAudio, const juce::MidiBuffer& midiData,
                                            int startSample, int numSamples)
{
    jassert (getSampleRate() != 0.0);
    const int targetChannels = outputAudio.getNumChannels();

    auto midiIterator = midiData.findNextSamplePosition (startSample);
    bool firstEvent = true;

    const juce::ScopedLock sl (lock);

    for (; numSamples > 0; ++midiIterator)
    {
        if (midiIterator == midiData.cend())
        {
            if (targetChannels > 0)
                renderVoices (outputAudio, startSample, numSamples);

            return;
        }

        const auto metadata = *midiIterator;
        const int samplesToNextMidiMessage = metadata.samplePosition - startSample;

        if (samplesToNextMidiMessage >= numSamples)
        {
            if (targetChannels > 0)
                renderVoices (outputAudio, startSample, numSamples);

            handleMidiEvent (metadata.getMessage());
            // Step past it here: the loop's own increment is skipped by the break, and handling
            // it again below would start a second voice for one note-on.
            ++midiIterator;
            break;
        }

        if (samplesToNextMidiMessage < ((firstEvent && ! subBlockSubdivisionIsStrict) ? 1 : minimumSubBlockSize))
        {
            handleMidiEvent (metadata.getMessage());
            continue;
        }

        firstEvent = false;

        if (targetChannels > 0)
            renderVoices (outputAudio, startSample, samplesToNextMidiMessage);

        handleMidiEvent (metadata.getMessage());
        startSample += samplesToNextMidiMessage;
        numSamples  -= samplesToNextMidiMessage;
    }

    std::for_each (midiIterator, midiData.cend(),
                   [this] (const juce::MidiMessageMetadata& meta) { handleMidiEvent (meta.getMessage()); });
}

template void HeldNoteSynthesiser::processNextBlock<float>  (juce::AudioBuffer<float>&,  const juce::MidiBuffer&, int, int);
template void HeldNoteSynthesiser::processNextBlock<double> (juce::AudioBuffer<double>&, const juce::MidiBuffer&, int, int);

void HeldNoteSynthesiser::handleMidiEvent (const juce::MidiMessage& m)
{
    const int channel = m.getChannel();

    if (m.isNoteOn())
    {
        // The voice start sees the count with this key and, as previous note, the one before it.
        ++pressedKeyCount;
        heldNotes.add (m);
        noteOn (channel, m.getNoteNumber(), velocityOf (m));
        lastNoteNumber = m.getNoteNumber();
    }
    else if (m.isNoteOff())
    {
        handleNoteOff (m);
    }
    else if (m.isAllNotesOff() || m.isAllSoundOff())
    {
        allNotesOff (channel, true);
        // Otherwise a later monophonic release could bring back a note no key holds.
        forgetHeldNotesOnChannel (channel);
    }
    else if (m.isPitchWheel())
    {
        const int wheelPosition = m.getPitchWheelValue();
        lastPitchWheelValues[channel - 1] = wheelPosition;
        handlePitchWheel (channel, wheelPosition);
    }
    else if (m.isController())
    {
        lastControllerNumbers[channel - 1] = m.getControllerNumber();
        lastControllerValues[channel - 1] = m.getControllerValue();
        handleController (channel, m.getControllerNumber(), m.getControllerValue());
    }
    else if (m.isAftertouch())
    {
        handleAftertouch (channel, m.getNoteNumber(), m.getAfterTouchValue());
    }
    else if (m.isChannelPressure())
    {
        handleChannelPressure (channel, m.getChannelPressureValue());
    }
    else if (m.isProgramChange())
    {
        handleProgramChange (channel, m.getProgramChangeNumber());
    }
}

void HeldNoteSynthesiser::noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff)
{
    // The base class's note-off, less its check that a held voice's pedal state matches its
    // channel's: all-notes-off clears every channel's pedal bit while voices keep their own.
    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
    {
        if (voice->getCurrentlyPlayingNote() != midiNoteNumber || ! voice->isPlayingChannel (midiChannel))
            continue;

        if (auto sound = voice->getCurrentlyPlayingSound())
        {
            if (sound->appliesToNote (midiNoteNumber) && sound->appliesToChannel (midiChannel))
            {
                voice->setKeyDown (false);

                if (! (voice->isSustainPedalDown() || voice->isSostenutoPedalDown()))
                    stopVoice (voice, velocity, allowTailOff);
            }
        }
    }
}

void HeldNoteSynthesiser::handleNoteOff (const juce::MidiMessage& m)
{
    // The restart comes first: with one voice it takes the voice from the released note, so the
    // note-off below finds nothing left to stop.
    const bool wasHeld = releaseHeldNote (m.getNoteNumber());
    noteOff (m.getChannel(), m.getNoteNumber(), velocityOf (m), true);

    // Only a key this synthesiser saw pressed counts as released: stray note-offs, and keys
    // pressed and let go while bypassed, would otherwise end legato for keys still held.
    if (wasHeld)
        --pressedKeyCount;
}

bool HeldNoteSynthesiser::releaseHeldNote (int midiNoteNumber)
{
    bool removedAny = false;

    // Matched by note number only. Whenever the newest entry carries the number it goes in place
    // of the one found, so only releasing the newest key can bring back the one held before it.
    for (int i = 0; i < heldNotes.size(); ++i)
    {
        if (heldNotes.getReference (i).getNoteNumber() != midiNoteNumber)
            continue;

        removedAny = true;

        if (heldNotes.getLast().getNoteNumber() != midiNoteNumber)
        {
            heldNotes.remove (i);
            continue;
        }

        heldNotes.removeLast();

        if (! heldNotes.isEmpty() && getMonoModeFlag() == 1)
        {
            const auto& previous = heldNotes.getReference (heldNotes.size() - 1);
            const int channel = previous.getChannel();
            const int note = previous.getNoteNumber();
            noteOn (channel, note, velocityOf (previous));
        }
    }

    return removedAny;
}

void HeldNoteSynthesiser::forgetHeldNotesOnChannel (int midiChannel)
{
    const int removed = heldNotes.removeIf ([midiChannel] (const juce::MidiMessage& held)
                                            { return held.getChannel() == midiChannel; });
    pressedKeyCount = juce::jmax (0, pressedKeyCount - removed);
}

void HeldNoteSynthesiser::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    const juce::ScopedLock sl (lock);

    for (auto* sound : sounds)
    {
        if (sound->appliesToNote (midiNoteNumber) && sound->appliesToChannel (midiChannel))
        {
            // A note still ringing under a pedal is stopped before it starts again.
            for (auto* voice : voices)
                if (voice->getCurrentlyPlayingNote() == midiNoteNumber && voice->isPlayingChannel (midiChannel))
                    stopVoice (voice, 1.0f, true);

            startVoice (findFreeVoice (sound, midiChannel, midiNoteNumber, isNoteStealingEnabled()),
                        sound, midiChannel, midiNoteNumber, velocity);
        }
    }
}

void HeldNoteSynthesiser::startVoice (juce::SynthesiserVoice* voice, juce::SynthesiserSound* sound,
                                      int midiChannel, int midiNoteNumber, float velocity)
{
    if (voice == nullptr || sound == nullptr)
        return;

    jassert (midiChannel >= 1 && midiChannel <= 16);

    if (auto* heldNoteVoice = dynamic_cast<HeldNoteVoice*> (voice))
        heldNoteVoice->stagedStart = { lastControllerNumbers[midiChannel - 1], lastControllerValues[midiChannel - 1],
                                       pressedKeyCount, lastNoteNumber };

    juce::Synthesiser::startVoice (voice, sound, midiChannel, midiNoteNumber, velocity);
}
