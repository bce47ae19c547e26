/*
 * Declares the third oscillator's panel. It keeps references to the processor and to its parameter
 * set, and both must outlive the panel. It also owns the labels, power button, knobs and waveform
 * box that it binds to those parameters.
 */
#pragma once

#include "editor/SectionPanel.h"

class LumetraAudioProcessor;
class Oscillator3Parameters;

// The simpler third oscillator: power, waveform, transpose, phase, pan and level.
class Oscillator3Component : public ValueLabelPanel
{
public:
    Oscillator3Component (LumetraAudioProcessor&, Oscillator3Parameters&);
    ~Oscillator3Component() override;

    void resized() override;

private:
    LumetraAudioProcessor& processor;
    Oscillator3Parameters& parameters;

    CustomLabel titleLabel, waveformLabel, transposeLabel, phaseLabel, panLabel, levelLabel;
    juce::DrawableButton powerButton { "", juce::DrawableButton::ImageFitted };
    CustomSlider transposeSlider, phaseSlider;
    juce::ComboBox waveformComboBox { "" };
    CustomSlider panSlider, levelSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Oscillator3Component)
};
