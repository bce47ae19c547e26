#pragma once

#include "editor/SectionPanel.h"

class LumetraAudioProcessor;
class PitchwheelParameters;

// The pitch wheel's upward and downward bend ranges. The panel is as wide as the whole
// controller row, whose title it carries; its own controls take only the left part.
class PitchwheelComponent : public SectionPanel
{
public:
    PitchwheelComponent (LumetraAudioProcessor&, PitchwheelParameters&);
    ~PitchwheelComponent() override;

    void resized() override;

private:
    LumetraAudioProcessor& processor;
    PitchwheelParameters& parameters;

    juce::Label titleLabel;
    juce::Label pitchBendUpLabel;
    juce::Slider pitchBendUpSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Label pitchBendDownLabel;
    juce::Slider pitchBendDownSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchwheelComponent)
};
