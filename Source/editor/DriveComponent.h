#pragma once

#include "editor/SectionPanel.h"

class LumetraAudioProcessor;
class DriveParameters;

// The drive stage: its gain, and whether it works on the filtered signal.
class DriveComponent : public ValueLabelPanel
{
public:
    DriveComponent (LumetraAudioProcessor&, DriveParameters&);
    ~DriveComponent() override;

    void resized() override;

private:
    LumetraAudioProcessor& processor;
    DriveParameters& parameters;

    CustomLabel titleLabel, gainLabel, backwardLabel;
    CustomSlider gainSlider;
    juce::DrawableButton backwardButton { "", juce::DrawableButton::ImageFitted };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriveComponent)
};
