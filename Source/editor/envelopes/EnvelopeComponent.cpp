/*
 * Builds and lays out the controls that both envelope panels share. The constructor binds six
 * controls and their value labels to the envelope's parameters, adds the power toggle and the
 * destinations button, and only then starts polling. Each poll of the section refreshes the
 * destinations call-out. resized places every control at fixed pixel bounds, and the destructor
 * stops the timer.
 */
#include "editor/envelopes/EnvelopeComponent.h"

#include "core/PluginProcessor.h"

namespace
{
// Attack, decay and release: 1000 ms sits at half travel.
constexpr double timeMidPoint = 1000.0;
} // namespace

EnvelopeComponent::EnvelopeComponent (LumetraAudioProcessor& p, EnvelopeParameters& params, const juce::String& title,
                                      std::initializer_list<Edge> separatorEdges, DestinationsCallOut::Source destinationsSource)
    : ValueLabelPanel (separatorEdges), processor (p), parameters (params), destinations (std::move (destinationsSource))
{
    // One formatter, with two decimals and an " ms" suffix, serves the three time labels. Sustain,
    // sensitivity and level keep the default text.
    const auto milliseconds = ValueText::twoDecimals (" ms");

    setUpTitle (titleLabel, title);
    setUpValueLabel (sensitivityLabel, "Sensitivity", sensitivitySlider, *parameters.sensitivity);
    setUpValueLabel (attackLabel, "Attack", attackSlider, *parameters.attack, milliseconds);
    setUpValueLabel (decayLabel, "Decay", decaySlider, *parameters.decay, milliseconds);
    setUpValueLabel (sustainLabel, "Sustain", sustainSlider, *parameters.sustain);
    setUpValueLabel (releaseLabel, "Release", releaseSlider, *parameters.release, milliseconds);
    setUpValueLabel (levelLabel, "Level", levelSlider, *parameters.level);

    setUpToggle (powerButton, *parameters.power, ButtonImages::power(), "When on, DSP is performed.");
    addAndMakeVisible (destinations.button());

    // Only attack, decay and release get the skewed options. The numeric argument is the value
    // each control returns to: half for sensitivity, zero for the times, and full for sustain and
    // level.
    const auto timeSlider = SliderOptions().withSkewMidPoint (timeMidPoint);
    setUpKnob (sensitivitySlider, *parameters.sensitivity, 0.5);
    setUpVerticalSlider (attackSlider, *parameters.attack, 0.0, timeSlider);
    setUpVerticalSlider (decaySlider, *parameters.decay, 0.0, timeSlider);
    setUpVerticalSlider (sustainSlider, *parameters.sustain, 1.0);
    setUpVerticalSlider (releaseSlider, *parameters.release, 0.0, timeSlider);
    setUpKnob (levelSlider, *parameters.level, 1.0);

    startPolling();
}

EnvelopeComponent::~EnvelopeComponent()
{
    // The timer stops in the body, which runs before any member is destroyed, so no poll can reach
    // a dead slider or call-out.
    stopTimer();
}

// After the panel's own controls and before its value labels.
void EnvelopeComponent::pollSection()
{
    destinations.poll();
}

void EnvelopeComponent::resized()
{
    // The panel is 352 pixels wide. Sensitivity and level knobs sit lower at the two ends, with
    // four 56-wide vertical sliders between them. Every label is 16 tall under its control, and
    // the time labels are widened by 4 on each side.
    place ({
        { titleLabel, { 0, 8, 352, 24 } },
        { powerButton, { 8, 11, 18, 18 } },
        { destinations.button(), { 326, 11, 18, 18 } },
        { sensitivitySlider, { 8, 104, 56, 40 } },
        { sensitivityLabel, { 8, 144, 56, 16 } },
        { attackSlider, { 64, 48, 56, 96 } },
        { attackLabel, { 60, 144, 64, 16 } },
        { decaySlider, { 120, 48, 56, 96 } },
        { decayLabel, { 116, 144, 64, 16 } },
        { sustainSlider, { 176, 48, 56, 96 } },
        { sustainLabel, { 176, 144, 56, 16 } },
        { releaseSlider, { 232, 48, 56, 96 } },
        { releaseLabel, { 228, 144, 64, 16 } },
        { levelSlider, { 288, 104, 56, 40 } },
        { levelLabel, { 288, 144, 56, 16 } },
    });
}
