/*
 * Declares the filter section panel, which keeps references to the processor and to the filter's
 * parameter holder, so both must outlive it, and owns its widgets as members.
 */
#pragma once

#include "editor/SectionPanel.h"

class LumetraAudioProcessor;
class FilterParameters;

// The multi-mode filter: power, type, cutoff with key follow, resonance, gain, mix, and which
// oscillators pass through it.
class FilterComponent : public ValueLabelPanel
{
public:
    FilterComponent (LumetraAudioProcessor&, FilterParameters&);
    ~FilterComponent() override;

    void resized() override;

private:
    LumetraAudioProcessor& processor;
    // Every control of the panel is set up from a parameter of this holder.
    FilterParameters& parameters;

    CustomLabel titleLabel, typeLabel, cutoffLabel, resonanceLabel, gainLabel, mixLabel;
    // Every drawable button here carries an empty name and fits its image inside its bounds.
    juce::DrawableButton powerButton { "", juce::DrawableButton::ImageFitted };
    juce::ComboBox typeComboBox { "" };
    CustomSlider cutoffSlider, resonanceSlider, gainSlider, mixSlider;
    juce::DrawableButton keyfollowButton { "", juce::DrawableButton::ImageFitted };
    juce::DrawableButton oscillator1Button { "", juce::DrawableButton::ImageFitted };
    juce::DrawableButton oscillator2Button { "", juce::DrawableButton::ImageFitted };
    juce::DrawableButton oscillator3Button { "", juce::DrawableButton::ImageFitted };
    juce::DrawableButton oscillator4Button { "", juce::DrawableButton::ImageFitted };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterComponent)
};
