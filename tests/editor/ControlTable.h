#pragma once

// Table-driven checks of a panel's bound controls, on the shared panel fixture.
#include "PanelFixture.h"

#include <cmath>
#include <functional>

namespace lumetra::testing
{
// One control of a panel: where a click finds it, its parameter, a value the host sets, a value
// the user sets, and for sliders the double-click value and the step.
struct Control
{
    const char* name;
    juce::Point<int> at;
    std::function<juce::RangedAudioParameter& (LumetraAudioProcessor&)> parameter;
    float hostValue, userValue;
    double returnValue = std::nan ("");
    double interval = 0.01;
};

// The accessor of one field of one of the processor's holders (the field may be the holder's
// own or its base's).
template <class Holder, class Owner, class Field>
std::function<juce::RangedAudioParameter& (LumetraAudioProcessor&)> field (Holder LumetraAudioProcessor::*holder,
                                                                           Field* Owner::*member)
{
    static_assert (std::is_base_of_v<Owner, Holder>);

    return [holder, member] (LumetraAudioProcessor& p) -> juce::RangedAudioParameter& { return *((p.*holder).*member); };
}

// Host changes show after one poll and are not written back; a user edit writes exactly its own
// parameter, once, inside a change gesture of its own; sliders and boxes show their parameters from the start,
// toggles from the first poll.
template <class Panel>
void checkControls (PanelFixture<Panel>& f, const std::vector<Control>& controls)
{
    for (const auto& c : controls)
    {
        SCOPED_TRACE (c.name);
        auto& widget = f.widgetAt (c.at.x, c.at.y);
        auto& parameter = c.parameter (*f.processor);

        if (auto* slider = dynamic_cast<juce::Slider*> (&widget))
        {
            EXPECT_NEAR (shownBy (widget), valueOf (parameter), 1e-4) << "before the first poll";
            EXPECT_TRUE (slider->isDoubleClickReturnEnabled());
            EXPECT_DOUBLE_EQ (slider->getDoubleClickReturnValue(), c.returnValue);
            EXPECT_DOUBLE_EQ (slider->getInterval(), c.interval);
            EXPECT_EQ (slider->getMinimum(), parameter.getNormalisableRange().start);
            EXPECT_EQ (slider->getMaximum(), parameter.getNormalisableRange().end);
        }
        else if (auto* box = dynamic_cast<juce::ComboBox*> (&widget))
        {
            EXPECT_NEAR (shownBy (widget), valueOf (parameter), 1e-4) << "before the first poll";
            EXPECT_EQ (box->getNumItems(), parameter.getAllValueStrings().size());
        }

        setFromHost (parameter, c.hostValue, f.host);
        f.tick();
        EXPECT_NEAR (shownBy (widget), c.hostValue, 0.01);
        EXPECT_EQ (f.host.changes(), 0) << "a polled value was written back";

        editAsUser (widget, c.userValue);
        EXPECT_NEAR (valueOf (parameter), c.userValue, 0.01);
        EXPECT_EQ (f.host.changesOf (parameter), 1);
        EXPECT_EQ (f.host.changes(), 1);
        EXPECT_EQ (f.host.eventsOf (parameter), "bce");
        f.host.reset();

        f.tick();
        EXPECT_NEAR (shownBy (widget), c.userValue, 0.01);
        EXPECT_EQ (f.host.changes(), 0);
    }
}

// The image a drawable button shows now: its one drawable child.
inline juce::DrawableImage* shownImage (juce::DrawableButton& button)
{
    return button.getNumChildComponents() == 1 ? dynamic_cast<juce::DrawableImage*> (button.getChildComponent (0)) : nullptr;
}

// What a slider's text box reads, and the user typing into it.
inline juce::Label& textBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return *label;

    throw std::runtime_error ("slider without a text box");
}

inline void typeInto (juce::Slider& slider, const juce::String& text)
{
    textBoxOf (slider).setText (text, juce::sendNotificationSync);
}

// The child label that reads the given text.
template <class Panel>
juce::Label& labelReading (Panel& panel, const juce::String& text)
{
    for (auto* child : panel.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText() == text)
            return *label;

    throw std::runtime_error ("no label reading " + text.toStdString());
}

// Pixels of the separators along the panel's edges (alpha of the middle pixel of each edge).
inline std::array<bool, 3> separatorsOf (juce::Component& panel)
{
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    {
        juce::Graphics g (image);
        panel.paint (g);
    }
    const auto w = panel.getWidth(), h = panel.getHeight();
    return { image.getPixelAt (w / 2, h - 1).getAlpha() != 0,  // bottom
             image.getPixelAt (w - 1, h / 2).getAlpha() != 0,  // right
             image.getPixelAt (0, h / 2).getAlpha() != 0 };    // left
}
} // namespace lumetra::testing
