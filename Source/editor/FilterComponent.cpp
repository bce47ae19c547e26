/*
 * Builds the filter section. The constructor hands each label, knob, combo box and toggle to the
 * inherited set-up helpers together with the parameter it shows, then starts polling. resized
 * places every widget at fixed pixel coordinates. The four routing toggles share one image and
 * differ only in the overlay colour shown when they are on.
 */
#include "editor/FilterComponent.h"

#include "core/PluginProcessor.h"

#include "BinaryData.h"

namespace
{
// The routing toggles of oscillators 1 and 2 light up in their section colours.
ButtonImages routingImages (juce::Colour onOverlay = EditorColours::imageOn)
{
    // Oscillators 3 and 4 call this without an argument, so they light up in the plain white
    // imageOn overlay.
    return ButtonImages::of (BinaryData::filter_png, BinaryData::filter_pngSize, onOverlay);
}
} // namespace

FilterComponent::FilterComponent (LumetraAudioProcessor& p, FilterParameters& params)
    : ValueLabelPanel ({ Edge::right }), processor (p), parameters (params)
{
    // Labels come first, each value label tied to the knob and parameter it shows; the controls
    // follow.
    setUpTitle (titleLabel, "Filter");
    setUpCaption (typeLabel, "Type");
    setUpValueLabel (cutoffLabel, "Cutoff", cutoffSlider, *parameters.cutoff, ValueText::twoDecimals (" Hz"));
    setUpValueLabel (resonanceLabel, "Resonance", resonanceSlider, *parameters.resonance);
    setUpValueLabel (gainLabel, "Gain", gainSlider, *parameters.gain, ValueText::zeroRule (" dB"));
    setUpValueLabel (mixLabel, "Mix", mixSlider, *parameters.mix);

    setUpToggle (powerButton, *parameters.power, ButtonImages::power(), "When on, DSP is performed.");
    setUpComboBox (typeComboBox, *parameters.type);
    // Of the four knobs, only cutoff is given a skew midpoint.
    setUpKnob (cutoffSlider, *parameters.cutoff, 20000.0, SliderOptions().withSkewMidPoint (632.455));
    setUpKnob (resonanceSlider, *parameters.resonance, 0.0);
    setUpKnob (gainSlider, *parameters.gain, 0.0);
    setUpKnob (mixSlider, *parameters.mix, 1.0);

    setUpToggle (keyfollowButton, *parameters.keyfollow,
                 ButtonImages::of (BinaryData::keyboard_png, BinaryData::keyboard_pngSize),
                 "When on, the cutoff point follows the note number.");
    setUpToggle (oscillator1Button, *parameters.oscillator1, routingImages (EditorColours::oscillator1),
                 "When on, routes Oscillator 1 to the Filter.");
    setUpToggle (oscillator2Button, *parameters.oscillator2, routingImages (EditorColours::oscillator2),
                 "When on, routes Oscillator 2 to the Filter.");
    setUpToggle (oscillator3Button, *parameters.oscillator3, routingImages(), "When on, routes Oscillator 3 to the Filter.");
    setUpToggle (oscillator4Button, *parameters.oscillator4, routingImages(), "When on, routes Oscillator 4 to the Filter.");

    // Polling starts only after every widget is set up, so the first poll finds them all in place.
    startPolling();
}

FilterComponent::~FilterComponent()
{
    // Stops the timer first, so no timer callback reaches the panel while its member widgets are
    // being destroyed.
    stopTimer();
}

// The knob rows sit 72 apart (y 128, 200, 272), each a 40-high knob with its 16-high label right
// below it. The cutoff label is widened to 64 from x 4 so it keeps the knob's centre at x 36. The
// routing toggles step 18 apart from x 65, and the fourth wraps under the first at y 310.
void FilterComponent::resized()
{
    // The title starts 8 in and overhangs the right edge by 8, as the power toggle sits on its left end.
    place ({
        { titleLabel, { 8, 8, 128, 24 } },
        { powerButton, { 8, 11, 18, 18 } },
        { typeComboBox, { 12, 58, 104, 20 } },
        { typeLabel, { 8, 88, 112, 16 } },
        { cutoffSlider, { 8, 128, 56, 40 } },
        { cutoffLabel, { 4, 168, 64, 16 } },
        { keyfollowButton, { 65, 166, 18, 18 } },
        { resonanceSlider, { 8, 200, 56, 40 } },
        { resonanceLabel, { 8, 240, 56, 16 } },
        { mixSlider, { 64, 200, 56, 40 } },
        { mixLabel, { 64, 240, 56, 16 } },
        { gainSlider, { 8, 272, 56, 40 } },
        { gainLabel, { 8, 312, 56, 16 } },
        { oscillator1Button, { 65, 292, 18, 18 } },
        { oscillator2Button, { 83, 292, 18, 18 } },
        { oscillator3Button, { 101, 292, 18, 18 } },
        { oscillator4Button, { 65, 310, 18, 18 } },
    });
}
