#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Stateless: one object may serve any number of widgets, but it must outlive all of them, so a
// panel declares its look-and-feels before the widgets that use them.

// Dark pop-up menus with grey items and a combo-box font of at most 12.
class CustomComboBoxUI : public juce::LookAndFeel_V4
{
public:
    CustomComboBoxUI() = default;
    ~CustomComboBoxUI() override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColourToUse) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomComboBoxUI)
};

// Thin-arc knob whose value arc starts at the start of the rotary range; 10.5 text boxes.
class CustomSliderUI : public juce::LookAndFeel_V4
{
public:
    CustomSliderUI() = default;
    ~CustomSliderUI() override;

    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSliderUI)
};

// The same knob for bipolar values: the value arc starts at the middle of the rotary range.
class AnotherCustomSliderUI : public juce::LookAndFeel_V4
{
public:
    AnotherCustomSliderUI() = default;
    ~AnotherCustomSliderUI() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnotherCustomSliderUI)
};
