#pragma once

// A section panel on a processor of its own, with a count of everything the panel tells the
// host. Widgets are found the way a click finds them: by a point in the panel.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/PluginProcessor.h"

namespace lumetra::testing
{
// Value changes and change gestures that reach the host, per parameter, in the order they came:
// eventsOf gives 'b' for a gesture's begin, 'c' for a change and 'e' for a gesture's end, so an
// edit the user makes in one go reads "bce" and a drag "bcc...ce".
class HostNotifications
{
public:
    explicit HostNotifications (juce::AudioProcessor& processor)
    {
        for (auto* parameter : processor.getParameters())
            watch (*parameter);
    }

    // For parameters the host never sees ("LFO 1 > Filter Gain" and "LFO 2 > Filter Gain").
    void watch (juce::AudioProcessorParameter& parameter)
    {
        watches.push_back (std::make_unique<Watch> (*this, parameter));
    }

    int changes() const { return total; }
    int changesOf (const juce::AudioProcessorParameter& parameter) const
    {
        const auto it = perParameter.find (&parameter);
        return it == perParameter.end() ? 0 : it->second;
    }
    int gestures() const { return gestureCount; }
    std::string eventsOf (const juce::AudioProcessorParameter& parameter) const
    {
        const auto it = events.find (&parameter);
        return it == events.end() ? std::string() : it->second;
    }

    // One gesture around the changes made in it (a drag that moved nothing has none).
    static bool isOneGesture (const std::string& events)
    {
        return events.size() >= 2 && events.front() == 'b' && events.back() == 'e'
            && events.find_first_not_of ('c', 1) == events.size() - 1;
    }

    void reset()
    {
        total = gestureCount = 0;
        perParameter.clear();
        events.clear();
    }

private:
    struct Watch : juce::AudioProcessorParameter::Listener
    {
        Watch (HostNotifications& o, juce::AudioProcessorParameter& p) : owner (o), parameter (p) { parameter.addListener (this); }
        ~Watch() override { parameter.removeListener (this); }

        void parameterValueChanged (int, float) override
        {
            ++owner.total;
            ++owner.perParameter[&parameter];
            owner.events[&parameter] += 'c';
        }

        void parameterGestureChanged (int, bool starting) override
        {
            ++owner.gestureCount;
            owner.events[&parameter] += starting ? 'b' : 'e';
        }

        HostNotifications& owner;
        juce::AudioProcessorParameter& parameter;
    };

    std::vector<std::unique_ptr<Watch>> watches;
    std::map<const juce::AudioProcessorParameter*, int> perParameter;
    std::map<const juce::AudioProcessorParameter*, std::string> events;
    int total = 0, gestureCount = 0;
};

// Assigns a value as host automation does, then forgets the notification it caused.
inline void setFromHost (juce::RangedAudioParameter& parameter, float value, HostNotifications& host)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    host.reset();
}

// The parameter's value in its own units.
inline float valueOf (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

// What a bound widget shows: toggle state, selected index or slider value.
inline double shownBy (juce::Component& widget)
{
    if (auto* button = dynamic_cast<juce::Button*> (&widget))
        return button->getToggleState() ? 1.0 : 0.0;
    if (auto* box = dynamic_cast<juce::ComboBox*> (&widget))
        return box->getSelectedItemIndex();
    if (auto* slider = dynamic_cast<juce::Slider*> (&widget))
        return slider->getValue();

    throw std::runtime_error ("not a bound widget");
}

// Edits a widget as the user does, with the listener called at once.
inline void editAsUser (juce::Component& widget, double value)
{
    if (auto* button = dynamic_cast<juce::Button*> (&widget))
        button->setToggleState (value >= 0.5, juce::sendNotificationSync);
    else if (auto* box = dynamic_cast<juce::ComboBox*> (&widget))
        box->setSelectedItemIndex ((int) value, juce::sendNotificationSync);
    else if (auto* slider = dynamic_cast<juce::Slider*> (&widget))
        slider->setValue (value, juce::sendNotificationSync);
    else
        throw std::runtime_error ("not a bound widget");
}

template <class Panel>
class PanelFixture
{
public:
    // The panel of one holder, built as the editor builds it: with the processor and the holder,
    // or with the holder alone (output, glide).
    template <class Holder>
    PanelFixture (Holder LumetraAudioProcessor::*holder, juce::Rectangle<int> bounds)
    {
        if constexpr (std::is_constructible_v<Panel, LumetraAudioProcessor&, Holder&>)
            panel = std::make_unique<Panel> (*processor, (*processor).*holder);
        else
            panel = std::make_unique<Panel> ((*processor).*holder);

        show (bounds);
    }

    // Any other panel (the information panel), from a maker given the processor.
    template <class MakePanel, std::enable_if_t<std::is_invocable_v<MakePanel, LumetraAudioProcessor&>, int> = 0>
    PanelFixture (MakePanel makePanel, juce::Rectangle<int> bounds)
        : panel (makePanel (*processor))
    {
        show (bounds);
    }

    ~PanelFixture()
    {
        panel.reset(); // before the processor whose parameters it points to
    }

    // One poll, as the 50 ms timer runs it.
    void tick() { panel->timerCallback(); }

    // The innermost widget of the given type under a point in the panel: what a click there hits.
    template <class Widget>
    Widget& at (int x, int y)
    {
        for (auto* c = panel->getComponentAt (x, y); c != nullptr && c != panel->getParentComponent(); c = c->getParentComponent())
            if (auto* widget = dynamic_cast<Widget*> (c))
                return *widget;

        throw std::runtime_error ("no such widget at " + std::to_string (x) + ", " + std::to_string (y));
    }

    // The toggle, combo box or slider under a point (its text box or label counts as part of it).
    juce::Component& widgetAt (int x, int y)
    {
        for (auto* c = panel->getComponentAt (x, y); c != nullptr && c != panel.get(); c = c->getParentComponent())
            if (dynamic_cast<juce::Button*> (c) || dynamic_cast<juce::ComboBox*> (c) || dynamic_cast<juce::Slider*> (c))
                return *c;

        throw std::runtime_error ("no bound widget at " + std::to_string (x) + ", " + std::to_string (y));
    }

    std::unique_ptr<LumetraAudioProcessor> processor = std::make_unique<LumetraAudioProcessor>();
    HostNotifications host { *processor };
    std::unique_ptr<Panel> panel;

private:
    void show (juce::Rectangle<int> bounds)
    {
        panel->setBounds (bounds);
        panel->setVisible (true);
    }
};
} // namespace lumetra::testing
