/*
 * Declares the full oscillator panel and its two subclasses. The constructor is protected, so only
 * Oscillator1Component and Oscillator2Component build it. Each subclass names its own parameter
 * type and passes it on as OscillatorParameters. The base holds references to the processor and to
 * the parameters, which must outlive the panel.
 */
#pragma once

#include "editor/SectionPanel.h"

class LumetraAudioProcessor;
class OscillatorParameters;
class Oscillator1Parameters;
class Oscillator2Parameters;

// The panel of a full oscillator (1 or 2): power, transpose and phase in the title row;
// waveform, waveshaper, shape, modulator, modulation, pan and level below.
class FullOscillatorComponent : public ValueLabelPanel
{
public:
    ~FullOscillatorComponent() override;

    void resized() override;

protected:
    FullOscillatorComponent (LumetraAudioProcessor&, OscillatorParameters&, const juce::String& title, juce::Colour titleColour);

private:
    LumetraAudioProcessor& processor;
    OscillatorParameters& parameters;

    CustomLabel titleLabel, transposeLabel, phaseLabel, waveformLabel, waveshaperLabel, shapeLabel, modulatorLabel,
        modulationLabel, panLabel, levelLabel;
    juce::DrawableButton powerButton { "", juce::DrawableButton::ImageFitted };
    // These are bar-style sliders. The NoTextBox given here is replaced, because setUpSlider
    // always gives this style a text box below.
    juce::Slider transposeSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Slider phaseSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::ComboBox waveformComboBox { "" }, waveshaperComboBox { "" };
    CustomSlider shapeSlider;
    juce::ComboBox modulatorComboBox { "" };
    CustomSlider modulationSlider, panSlider, levelSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FullOscillatorComponent)
};

class Oscillator1Component : public FullOscillatorComponent
{
public:
    Oscillator1Component (LumetraAudioProcessor&, Oscillator1Parameters&);
};

class Oscillator2Component : public FullOscillatorComponent
{
public:
    Oscillator2Component (LumetraAudioProcessor&, Oscillator2Parameters&);
};
