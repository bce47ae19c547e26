/*
 * Builds the drive panel's title, gain knob and backward toggle, binds them to the drive
 * parameters, and polls those parameters until the panel is destroyed.
 */
#include "editor/DriveComponent.h"

#include "core/PluginProcessor.h"

#include "BinaryData.h"

DriveComponent::DriveComponent (LumetraAudioProcessor& p, DriveParameters& params)
    : ValueLabelPanel ({ Edge::right, Edge::left }), processor (p), parameters (params)
{
    setUpTitle (titleLabel, "Drive");
    setUpValueLabel (gainLabel, "Gain", gainSlider, *parameters.gain, ValueText::twoDecimals (" dB"));
    setUpCaption (backwardLabel, "Backward");

    setUpKnob (gainSlider, *parameters.gain, 0.0);
    setUpToggle (backwardButton, *parameters.backward,
                 ButtonImages::of (BinaryData::rightArrow_png, BinaryData::rightArrow_pngSize),
                 "When on, drive processing is performed on the filtered signal.");

    startPolling();
}

DriveComponent::~DriveComponent()
{
    // Stops the polling begun in the constructor before the widgets it updates are destroyed.
    stopTimer();
}

void DriveComponent::resized()
{
    // Bounds are x, y, width and height within a 72-wide column; the 18-wide toggle at x 27 is
    // centred, since 27 + 9 = 36.
    place ({
        { titleLabel, { 0, 8, 72, 24 } },
        { gainSlider, { 8, 128, 56, 40 } },
        { gainLabel, { 8, 168, 56, 16 } },
        { backwardButton, { 27, 211, 18, 18 } },
        { backwardLabel, { 8, 240, 56, 16 } },
    });
}
