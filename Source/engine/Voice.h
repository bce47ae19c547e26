#pragma once

#include "core/Parameters.h"
#include "engine/HeldNoteSynthesiser.h"

// Stand-in voice: keeps its eighteen holders and stays silent until the engine lands.
class Voice : public HeldNoteVoice
{
public:
    Voice (Oscillator1Parameters*, Oscillator2Parameters*, Oscillator3Parameters*, Oscillator4Parameters*,
           DriveParameters*, FilterParameters*, Envelope1Parameters*, Envelope2Parameters*,
           LFO1Parameters*, LFO2Parameters*, GlideParameters*, VoicingParameters*, UnisonParameters*,
           PitchwheelParameters*, VelocityParameters*, AftertouchParameters*,
           Controller1Parameters*, Controller2Parameters*);

    bool canPlaySound (juce::SynthesiserSound*) override;
    using HeldNoteVoice::startNote;
    void startNote (int, float, juce::SynthesiserSound*, int, int, int, int, int) override {}
    void stopNote (float, bool) override { clearCurrentNote(); }
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}

    Oscillator1Parameters* oscillator1Parameters;
    Oscillator2Parameters* oscillator2Parameters;
    Oscillator3Parameters* oscillator3Parameters;
    Oscillator4Parameters* oscillator4Parameters;
    DriveParameters* driveParameters;
    FilterParameters* filterParameters;
    Envelope1Parameters* envelope1Parameters;
    Envelope2Parameters* envelope2Parameters;
    LFO1Parameters* lfo1Parameters;
    LFO2Parameters* lfo2Parameters;
    GlideParameters* glideParameters;
    VoicingParameters* voicingParameters;
    UnisonParameters* unisonParameters;
    PitchwheelParameters* pitchwheelParameters;
    VelocityParameters* velocityParameters;
    AftertouchParameters* aftertouchParameters;
    Controller1Parameters* controller1Parameters;
    Controller2Parameters* controller2Parameters;
};
