#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Base of the section holders: a holder is only its section's parameter pointers, in
// identifier order; the processor's parameter list owns the objects.
class Parameters
{
public:
    virtual ~Parameters() = default;
    virtual void addParameters (juce::AudioProcessor& processor) = 0;
    virtual void saveToXml (juce::XmlElement& xml) = 0;
    virtual void loadFromXml (const juce::XmlElement& xml) = 0;
};

// Placeholder holders until the parameter table lands.
#define LUMETRA_EMPTY_HOLDER(Name) \
    class Name : public Parameters \
    { \
    public: \
        void addParameters (juce::AudioProcessor&) override {} \
        void saveToXml (juce::XmlElement&) override {} \
        void loadFromXml (const juce::XmlElement&) override {} \
    };

LUMETRA_EMPTY_HOLDER (Oscillator1Parameters)
LUMETRA_EMPTY_HOLDER (Oscillator2Parameters)
LUMETRA_EMPTY_HOLDER (Oscillator3Parameters)
LUMETRA_EMPTY_HOLDER (Oscillator4Parameters)
LUMETRA_EMPTY_HOLDER (DriveParameters)
LUMETRA_EMPTY_HOLDER (FilterParameters)
LUMETRA_EMPTY_HOLDER (OutputParameters)
LUMETRA_EMPTY_HOLDER (Envelope1Parameters)
LUMETRA_EMPTY_HOLDER (Envelope2Parameters)
LUMETRA_EMPTY_HOLDER (LFO1Parameters)
LUMETRA_EMPTY_HOLDER (LFO2Parameters)
LUMETRA_EMPTY_HOLDER (GlideParameters)
LUMETRA_EMPTY_HOLDER (VoicingParameters)
LUMETRA_EMPTY_HOLDER (UnisonParameters)
LUMETRA_EMPTY_HOLDER (PitchwheelParameters)
LUMETRA_EMPTY_HOLDER (VelocityParameters)
LUMETRA_EMPTY_HOLDER (AftertouchParameters)
LUMETRA_EMPTY_HOLDER (Controller1Parameters)
LUMETRA_EMPTY_HOLDER (Controller2Parameters)

#undef LUMETRA_EMPTY_HOLDER
