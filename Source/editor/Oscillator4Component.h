/*
 * Declares the fourth oscillator's panel. It holds references to the processor and to its
 * parameters, which must outlive it. It owns two image toggles: one for power and one for the
 * low-pass/high-pass filter type.
 */
#pragma once

#include "editor/SectionPanel.h"

class LumetraAudioProcessor;
class Oscillator4Parameters;

// The noise oscillator: power, a low-pass/high-pass toggle, cutoff, pan and level.
class Oscillator4Component : public ValueLabelPanel
{
public:
    Oscillator4Component (LumetraAudioProcessor&, Oscillator4Parameters&);
    ~Oscillator4Component() override;

    void resized() override;

private:
    LumetraAudioProcessor& processor;
    Oscillator4Parameters& parameters;

    CustomLabel titleLabel, cutoffLabel, panLabel, levelLabel;
    juce::DrawableButton powerButton { "", juce::DrawableButton::ImageFitted };
    // Shows as on when the filter-type choice index is not 0. A click writes index 1 or 0.
    juce::DrawableButton filterTypeButton { "", juce::DrawableButton::ImageFitted };
    CustomSlider cutoffSlider, panSlider, levelSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Oscillator4Component)
};
