#include "editor/OutputComponent.h"

#include "core/PluginProcessor.h"

OutputComponent::OutputComponent (OutputParameters& params)
    : ValueLabelPanel ({ Edge::right }), parameters (params)
{
    setUpTitle (titleLabel, "Output");
    setUpValueLabel (gainLabel, "Gain", gainSlider, *parameters.gain, ValueText::zeroRule (" dB"));

    // 0 dB at mid travel, so the long stretch down to silence takes the lower half.
    setUpKnob (gainSlider, *parameters.gain, 0.0, SliderOptions().withSkewMidPoint (0.0));

    startPolling();
}

OutputComponent::~OutputComponent()
{
    stopTimer();
}

void OutputComponent::resized()
{
    place ({
        { titleLabel, { 0, 8, 72, 24 } },
        { gainSlider, { 8, 164, 56, 40 } },
        { gainLabel, { 8, 204, 56, 16 } },
    });
}
