#pragma once

#include "editor/SectionPanel.h"

class LumetraAudioProcessor;
class UnisonParameters;

// Unison voices, randomize, width and detune of the four oscillators, two at a time: page 0
// shows oscillators 1 and 2, page 1 oscillators 3 and 4, in two columns whose captions stay.
// The page is kept by the processor, so a new editor opens on the page the last one showed.
class UnisonComponent : public SectionPanel
{
public:
    UnisonComponent (LumetraAudioProcessor&, UnisonParameters&);
    ~UnisonComponent() override;

    void resized() override;

private:
    void pollSection() override;
    void unboundButtonClicked (juce::Button&) override;

    int storedPage() const;
    void showPage();

    LumetraAudioProcessor& processor;
    UnisonParameters& parameters;

    juce::Label titleLabel;
    juce::Label leftHeaderLabel;
    juce::Label leftVoicesLabel;
    juce::Slider oscillator1VoicesSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Label leftRandomizeLabel;
    juce::Slider oscillator1RandomizeSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Label leftWidthLabel;
    juce::Slider oscillator1WidthSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Label leftDetuneLabel;
    juce::Slider oscillator1DetuneSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Label rightHeaderLabel;
    juce::Label rightVoicesLabel;
    juce::Slider oscillator2VoicesSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Label rightRandomizeLabel;
    juce::Slider oscillator2RandomizeSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Label rightWidthLabel;
    juce::Slider oscillator2WidthSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Label rightDetuneLabel;
    juce::Slider oscillator2DetuneSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Slider oscillator3VoicesSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Slider oscillator3RandomizeSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Slider oscillator3WidthSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Slider oscillator3DetuneSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Slider oscillator4VoicesSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Slider oscillator4WidthSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::DrawableButton rightPageButton { "", juce::DrawableButton::ImageFitted };
    juce::DrawableButton leftPageButton { "", juce::DrawableButton::ImageFitted };

    int page = 0;
    bool pagePending = true; // the shown arrangement does not yet follow `page`

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnisonComponent)
};
