/*
 * Builds the glide section: three toggles choose which oscillators glide, a combo box picks the
 * mode and a number slider sets the time in milliseconds. Each control goes to the inherited
 * set-up helpers with its parameter, and polling starts last. resized lays everything out at fixed
 * coordinates, with the toggles over the left end of the title row.
 */
#include "editor/GlideComponent.h"

#include "core/PluginProcessor.h"

#include "BinaryData.h"

namespace
{
// The toggles of oscillators 1 and 2 light up in their section colours.
ButtonImages glideImages (juce::Colour onOverlay = EditorColours::imageOn)
{
    // Oscillator 3's toggle takes the default argument, the plain white imageOn.
    return ButtonImages::of (BinaryData::shape_png, BinaryData::shape_pngSize, onOverlay);
}
} // namespace

GlideComponent::GlideComponent (GlideParameters& params)
    : SectionPanel ({ Edge::right }), parameters (params)
{
    setUpTitle (titleLabel, "Glide");
    setUpToggle (oscillator1Button, *parameters.oscillator1, glideImages (EditorColours::oscillator1),
                 "When on, routes Oscillator 1 to the Glide.");
    setUpToggle (oscillator2Button, *parameters.oscillator2, glideImages (EditorColours::oscillator2),
                 "When on, routes Oscillator 2 to the Glide.");
    setUpToggle (oscillator3Button, *parameters.oscillator3, glideImages(), "When on, routes Oscillator 3 to the Glide.");

    setUpCaption (modeLabel, "Mode");
    setUpComboBox (modeComboBox, *parameters.mode);
    setUpCaption (timeLabel, "Time");
    setUpNumberSlider (timeSlider, *parameters.time, 0.0,
                       SliderOptions().withSkewMidPoint (500.0).withSuffix (" ms").withTextBoxWidth (64));

    startPolling();
}

GlideComponent::~GlideComponent()
{
    // Stops the timer before the member widgets are destroyed, so no callback reaches them
    // mid-teardown.
    stopTimer();
}

void GlideComponent::resized()
{
    // Each caption is centred over its control: the mode combo box at x 12, width 104, shares its
    // caption's centre x 64, and the time slider at x 117, width 62, shares its caption's centre x
    // 148.
    place ({
        { titleLabel, { 0, 8, 184, 24 } },
        { oscillator1Button, { 8, 10, 18, 18 } },
        { oscillator2Button, { 26, 10, 18, 18 } },
        { oscillator3Button, { 44, 10, 18, 18 } },
        { modeLabel, { 8, 40, 112, 16 } },
        { modeComboBox, { 12, 66, 104, 20 } },
        { timeLabel, { 120, 40, 56, 16 } },
        { timeSlider, { 117, 68, 62, 16 } },
    });
}
