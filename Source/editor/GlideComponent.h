/*
 * Declares the glide section panel; it keeps a reference to the glide parameter holder, which must
 * outlive it.
 */
#pragma once

#include "editor/SectionPanel.h"

class GlideParameters;

// Glide: which oscillators glide, when, and how long it takes.
class GlideComponent : public SectionPanel
{
public:
    explicit GlideComponent (GlideParameters&);
    ~GlideComponent() override;

    void resized() override;

private:
    GlideParameters& parameters;

    // These are plain juce::Label members, where the filter panel uses CustomLabel.
    juce::Label titleLabel;
    juce::DrawableButton oscillator1Button { "", juce::DrawableButton::ImageFitted };
    juce::DrawableButton oscillator2Button { "", juce::DrawableButton::ImageFitted };
    juce::DrawableButton oscillator3Button { "", juce::DrawableButton::ImageFitted };
    juce::Label modeLabel;
    juce::ComboBox modeComboBox { "" };
    juce::Label timeLabel;
    juce::Slider timeSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlideComponent)
};
