#pragma once

#include "editor/SectionPanel.h"
#include "editor/envelopes/DestinationsCallOut.h"

class LumetraAudioProcessor;
class ControllerParameters;

// The panel of a MIDI-controller modulation source: the title "CC#", a bar with the number of
// the controller that drives the source, and the button of its destinations call-out, which
// stays toggled on while a controller number other than 0 is chosen. Both controllers run this
// code; they differ in holder and separator only.
class ControllerComponent : public SectionPanel
{
public:
    ~ControllerComponent() override;

    void resized() override;

    // The call-out of the source's 32 depths.
    DestinationsCallOut& destinationsCallOut() noexcept { return destinations; }

protected:
    ControllerComponent (LumetraAudioProcessor&, ControllerParameters&, std::initializer_list<Edge> separatorEdges);

    void pollSection() override;

private:
    LumetraAudioProcessor& processor;
    ControllerParameters& parameters;

    DestinationsCallOut destinations;
    juce::Label titleLabel;
    juce::Slider ccNumberSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllerComponent)
};
