#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/DiagnosticLog.h"

#include <atomic>

class HeldNoteSynthesiser;

// Voice base whose start receives the synthesiser's eight values.
class HeldNoteVoice : public juce::SynthesiserVoice
{
public:
    virtual void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                            int currentPitchWheelPosition, int currentControllerNumber,
                            int currentControllerValue, int numberOfPressedKeys, int previousNote) = 0;

    // JUCE's voice start sets the base's note, channel, sound and key state and then calls this;
    // the synthesiser staged the values JUCE does not know about just before.
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                    int currentPitchWheelPosition) final
    {
        startNote (midiNoteNumber, velocity, sound, currentPitchWheelPosition,
                   stagedStart.controllerNumber, stagedStart.controllerValue,
                   stagedStart.pressedKeys, stagedStart.previousNote);
    }

private:
    friend class HeldNoteSynthesiser;

    struct StagedStart
    {
        int controllerNumber = 0, controllerValue = 0, pressedKeys = 0, previousNote = 0;
    };

    StagedStart stagedStart;
};

// JUCE's synthesiser that also tracks the held keys and each channel's last controller, hands
// them to every voice start, and in monophonic mode brings back the key held before the newest
// one when that is released.
class HeldNoteSynthesiser : public juce::Synthesiser
{
public:
    // Room for 128 entries is kept, so playing with ordinary hands never allocates on the audio thread.
    using HeldNoteList = juce::Array<juce::MidiMessage, juce::DummyCriticalSection, 128>;

    HeldNoteSynthesiser();

    // Cuts the range at the MIDI event positions; see processNextBlock.
    void renderNextBlock (juce::AudioBuffer<float>& outputAudio, const juce::MidiBuffer& inputMidi,
                          int startSample, int numSamples);
    void renderNextBlock (juce::AudioBuffer<double>& outputAudio, const juce::MidiBuffer& inputMidi,
                          int startSample, int numSamples);

    // The base keeps its copy private, so the cutting reads this one.
    void setMinimumRenderingSubdivisionSize (int numSamples, bool shouldBeStrict = false) noexcept;

    void setCurrentPlaybackSampleRate (double newRate) override;
    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    void noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff) override;

    // Called by the processor once per block; only this instance's note handling reads it.
    void setMonoModeFlag (bool shouldBeMono) noexcept { monoModeFlag.store (shouldBeMono ? 1 : 0, std::memory_order_relaxed); }
    int getMonoModeFlag() const noexcept { return monoModeFlag.load (std::memory_order_relaxed); }

    // Read with the audio thread quiet (tests, inspection).
    int getPressedKeyCount() const noexcept { return pressedKeyCount; }
    int getLastNoteNumber() const noexcept { return lastNoteNumber; }
    const HeldNoteList& getHeldNotes() const noexcept { return heldNotes; }

protected:
    void handleMidiEvent (const juce::MidiMessage&) override;

    // Hides the base's start so that every start goes through the staging of the eight values.
    void startVoice (juce::SynthesiserVoice* voice, juce::SynthesiserSound* sound,
                     int midiChannel, int midiNoteNumber, float velocity);

    // The note-on messages of the held keys, oldest first, as received.
    HeldNoteList heldNotes;
    int pressedKeyCount = 0;
    int lastNoteNumber = 0;
    int lastControllerNumbers[16] = {};
    int lastControllerValues[16] = {};

private:
    template <typename FloatType>
    void processNextBlock (juce::AudioBuffer<FloatType>&, const juce::MidiBuffer&, int startSample, int numSamples);

    void handleNoteOff (const juce::MidiMessage&);
    bool releaseHeldNote (int midiNoteNumber);   // true when an entry was removed
    void forgetHeldNotesOnChannel (int midiChannel);

    int minimumSubBlockSize = 32;
    bool subBlockSubdivisionIsStrict = false;
    std::atomic<int> monoModeFlag { 0 };

    DiagnosticLog::DrainUser diagnosticDrain;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeldNoteSynthesiser)
};
