#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Voice base whose start receives the synthesiser's eight values.
class HeldNoteVoice : public juce::SynthesiserVoice
{
public:
    virtual void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                            int currentPitchWheelPosition, int currentControllerNumber,
                            int currentControllerValue, int numberOfPressedKeys, int previousNote) = 0;

    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                    int currentPitchWheelPosition) final
    {
        startNote (midiNoteNumber, velocity, sound, currentPitchWheelPosition, 0, 0, 0, 0);
    }
};

// Stand-in for the held-note synthesiser: JUCE's behaviour plus the per-instance mono flag.
class HeldNoteSynthesiser : public juce::Synthesiser
{
public:
    void setMonoModeFlag (bool shouldBeMono) noexcept { monoModeFlag = shouldBeMono ? 1 : 0; }
    int getMonoModeFlag() const noexcept { return monoModeFlag; }

private:
    int monoModeFlag = 0;
};
