/*
 * Builds and lays out the fourth oscillator's panel: a power toggle, a two-image toggle for the
 * filter type, and cutoff, pan and level knobs whose labels show their value on hover. No
 * separator edges are passed to the base. Polling starts once every control is bound.
 */
#include "editor/Oscillator4Component.h"

#include "core/PluginProcessor.h"

#include "BinaryData.h"

Oscillator4Component::Oscillator4Component (LumetraAudioProcessor& p, Oscillator4Parameters& params)
    : ValueLabelPanel(), processor (p), parameters (params)
{
    setUpTitle (titleLabel, "Oscillator 4");
    // Cutoff is shown with two decimals and " Hz", so 1234.5 reads "1234.50 Hz".
    setUpValueLabel (cutoffLabel, "Cutoff", cutoffSlider, *parameters.cutoff, ValueText::twoDecimals (" Hz"));
    setUpValueLabel (panLabel, "Pan", panSlider, *parameters.pan);
    setUpValueLabel (levelLabel, "Level", levelSlider, *parameters.level);

    setUpToggle (powerButton, *parameters.power, ButtonImages::power(), "When on, DSP is performed.");
    // Off is "LP 6dB", on "HP 6dB"; both slopes equally bright.
    setUpToggle (filterTypeButton, *parameters.filterType,
                 { BinaryData::decreasingConcaveDown_png, BinaryData::decreasingConcaveDown_pngSize, EditorColours::imageOn,
                   BinaryData::increasingConcaveDown_png, BinaryData::increasingConcaveDown_pngSize, EditorColours::imageOn },
                 "Applies a low-pass or high-pass filter with a slope of 6 dB per octave.");

    // With this skew, the knob's middle position maps to 632.455. A double-click or alt-click
    // sends the knob back to 20000.
    setUpKnob (cutoffSlider, *parameters.cutoff, 20000.0, SliderOptions().withSkewMidPoint (632.455));
    setUpKnob (panSlider, *parameters.pan, 0.5);
    setUpKnob (levelSlider, *parameters.level, 0.5);

    startPolling();
}

Oscillator4Component::~Oscillator4Component()
{
    // The timer is stopped before the member widgets are destroyed, so no timer callback reaches
    // them.
    stopTimer();
}

void Oscillator4Component::resized()
{
    place ({
        { titleLabel, { 0, 8, 224, 24 } },
        { powerButton, { 8, 10, 18, 18 } },
        { filterTypeButton, { 8, 86, 18, 18 } },
        { cutoffSlider, { 26, 48, 56, 40 } },
        { cutoffLabel, { 22, 88, 64, 16 } },
        { panSlider, { 93, 48, 56, 40 } },
        { panLabel, { 93, 88, 56, 16 } },
        { levelSlider, { 160, 48, 56, 40 } },
        { levelLabel, { 160, 88, 56, 16 } },
    });
}
