#include "editor/controllers/ControllerComponent.h"

#include "core/PluginProcessor.h"

#include "BinaryData.h"

namespace
{
DestinationsCallOut::Source controllerDestinations (ControllerParameters& parameters)
{
    return { depthParameters (parameters), BinaryData::control_png, BinaryData::control_pngSize,
             "Specifies the destination for CC modulation.", true };
}
} // namespace

ControllerComponent::ControllerComponent (LumetraAudioProcessor& p, ControllerParameters& params,
                                          std::initializer_list<Edge> separatorEdges)
    : SectionPanel (separatorEdges), processor (p), parameters (params), destinations (controllerDestinations (params))
{
    setUpCaption (titleLabel, "CC#");
    addAndMakeVisible (destinations.button());

    // Whole numbers 0..127; the bar's text box is 64 wide, laid over the whole bar.
    setUpNumberSlider (ccNumberSlider, *parameters.ccNumber, 0.0, SliderOptions().withTextBoxWidth (64));
    ccNumberSlider.setColour (juce::Slider::trackColourId, EditorColours::ccNumberSliderTrack);

    startPolling();
}

ControllerComponent::~ControllerComponent()
{
    stopTimer();
}

// The bar itself is polled with the other bound controls.
void ControllerComponent::pollSection()
{
    // A click flips the button's state; the controller number puts it back at the next tick.
    destinations.button().setToggleState (parameters.ccNumber->get() != 0, juce::dontSendNotification);
    destinations.poll();
}

void ControllerComponent::resized()
{
    // The same places in the wider controller 2 panel.
    place ({
        { titleLabel, { 0, 40, 56, 16 } },
        { ccNumberSlider, { 1, 59, 54, 16 } },
        { destinations.button(), { 19, 75, 18, 18 } },
    });
}
