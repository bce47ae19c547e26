#pragma once

#include "editor/SectionPanel.h"

class LumetraAudioProcessor;
class VoicingParameters;

// Voicing: monophonic or polyphonic playing, with the voice count offered only when polyphonic
// and legato only when monophonic (both share one place); transpose and range of detune.
class VoicingComponent : public SectionPanel
{
public:
    VoicingComponent (LumetraAudioProcessor&, VoicingParameters&);
    ~VoicingComponent() override;

    void resized() override;

private:
    void pollSection() override;

    LumetraAudioProcessor& processor;
    VoicingParameters& parameters;

    juce::Label titleLabel;
    juce::Label monophonicLabel;
    juce::DrawableButton monophonicButton { "", juce::DrawableButton::ImageFitted };
    juce::Label voicesLabel;
    juce::Slider voicesSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Label legatoLabel;
    juce::DrawableButton legatoButton { "", juce::DrawableButton::ImageFitted };
    juce::Label transposeLabel;
    juce::Slider transposeSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Label rangeOfDetuneLabel;
    juce::Slider rangeOfDetuneSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoicingComponent)
};
