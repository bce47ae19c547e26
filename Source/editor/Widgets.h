#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Widgets that remember whether the mouse is over them; the panels read `hovered` in their poll.
// Entering or leaving only flips the flag: the base classes' own enter and exit handling (the
// slider's hover pop-up among it) stays off. A click goes on to the base class unchanged
// (juce::Label has no handler of its own, so for it that is juce::Component's).
template <class Base>
class Hoverable : public Base
{
public:
    void mouseEnter (const juce::MouseEvent&) override { hovered = true; }
    void mouseExit (const juce::MouseEvent&) override { hovered = false; }
    void mouseDown (const juce::MouseEvent& e) override { Base::mouseDown (e); }

    bool hovered = false;
};

class CustomLabel : public Hoverable<juce::Label>
{
public:
    CustomLabel() = default;
    ~CustomLabel() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLabel)
};

class CustomSlider : public Hoverable<juce::Slider>
{
public:
    CustomSlider() = default;
    ~CustomSlider() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSlider)
};

// Text conversion in note values over the 0..100 synced-rate scale.
class StringToValueSlider : public Hoverable<juce::Slider>
{
public:
    StringToValueSlider() = default;
    ~StringToValueSlider() override;

    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StringToValueSlider)
};

// Text conversion in "Off" and note values over the 0..10000 synced fade-in scale.
class StringToValueSliderForFadeIn : public Hoverable<juce::Slider>
{
public:
    StringToValueSliderForFadeIn() = default;
    ~StringToValueSliderForFadeIn() override;

    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StringToValueSliderForFadeIn)
};
