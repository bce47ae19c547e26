/*
 * Declares the information panel, which holds references to the processor and to each parameter
 * holder the editor passes in; all of them must outlive the panel.
 */
#pragma once

#include "editor/SectionPanel.h"

class LumetraAudioProcessor;
class Oscillator1Parameters;
class Oscillator2Parameters;
class Oscillator3Parameters;
class Oscillator4Parameters;
class DriveParameters;
class FilterParameters;
class OutputParameters;
class GlideParameters;
class VoicingParameters;
class UnisonParameters;
class PitchwheelParameters;
class VelocityParameters;
class AftertouchParameters;
class Controller1Parameters;
class Controller2Parameters;
class Envelope1Parameters;
class Envelope2Parameters;
class LFO1Parameters;
class LFO2Parameters;

// Name, description, host tempo, the colour row, the About box and ">> Init", which sets all
// 355 parameters back to their defaults. The holders come in the order of its constructor, not
// of the editor's members; they serve only ">> Init".
class InformationComponent : public SectionPanel
{
public:
    InformationComponent (LumetraAudioProcessor&,
                          Oscillator1Parameters&,
                          Oscillator2Parameters&,
                          Oscillator3Parameters&,
                          Oscillator4Parameters&,
                          DriveParameters&,
                          FilterParameters&,
                          OutputParameters&,
                          GlideParameters&,
                          VoicingParameters&,
                          UnisonParameters&,
                          PitchwheelParameters&,
                          VelocityParameters&,
                          AftertouchParameters&,
                          Controller1Parameters&,
                          Controller2Parameters&,
                          Envelope1Parameters&,
                          Envelope2Parameters&,
                          LFO1Parameters&,
                          LFO2Parameters&);
    ~InformationComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    // Refreshes the tempo text; the override is reached through the base panel's polling.
    void pollSection() override;
    // Receives the clicks of initButton and aboutButton, the two controls bound to no parameter.
    void unboundButtonClicked (juce::Button&) override;

    // Does nothing while a box is already open.
    void showAboutBox();
    // Resets every stored holder in turn, then clears the name of program 0.
    void resetAllParameters();
    // Static because it reads only the processor class's static host tempo.
    static juce::String tempoText();

    // Used by resetAllParameters to rename program 0.
    LumetraAudioProcessor& processor;
    Oscillator1Parameters& oscillator1Parameters;
    Oscillator2Parameters& oscillator2Parameters;
    Oscillator3Parameters& oscillator3Parameters;
    Oscillator4Parameters& oscillator4Parameters;
    DriveParameters& driveParameters;
    FilterParameters& filterParameters;
    OutputParameters& outputParameters;
    GlideParameters& glideParameters;
    VoicingParameters& voicingParameters;
    UnisonParameters& unisonParameters;
    PitchwheelParameters& pitchwheelParameters;
    VelocityParameters& velocityParameters;
    AftertouchParameters& aftertouchParameters;
    Controller1Parameters& controller1Parameters;
    Controller2Parameters& controller2Parameters;
    Envelope1Parameters& envelope1Parameters;
    Envelope2Parameters& envelope2Parameters;
    LFO1Parameters& lfo1Parameters;
    LFO2Parameters& lfo2Parameters;

    // Triggers resetAllParameters; clicking never changes its toggle state.
    juce::TextButton initButton;
    juce::Label subtitleLabel;
    juce::Label titleLabel;
    juce::DrawableButton aboutButton { "", juce::DrawableButton::ImageFitted };
    // Rewritten by pollSection whenever the two-decimal text of the host tempo changes.
    juce::Label tempoLabel;
    // Open while the About box shows; closed by its button or with the panel.
    std::unique_ptr<juce::AlertWindow> aboutBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InformationComponent)
};
