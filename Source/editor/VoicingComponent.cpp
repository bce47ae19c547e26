/*
 * Builds the voicing panel's controls, binds them to the voicing parameters, and on each poll
 * swaps the voice count and legato controls by the monophonic switch. The constructor sets up
 * captions, two checkbox toggles and three number bars, then starts polling. pollSection reads the
 * monophonic parameter, shows one pair and hides the other, and resized gives the two pairs
 * overlapping places.
 */
#include "editor/VoicingComponent.h"

#include "core/PluginProcessor.h"

#include "BinaryData.h"

#include <array>

// The single right edge draws the hairline that separates this panel from its neighbour.
VoicingComponent::VoicingComponent (LumetraAudioProcessor& p, VoicingParameters& params)
    : SectionPanel ({ Edge::right }), processor (p), parameters (params)
{
    // Both toggles use these checkbox images, made once from the embedded PNG.
    const auto checkbox = ButtonImages::of (BinaryData::checkbox_png, BinaryData::checkbox_pngSize);
    // All three number bars share these options, with a text box 64 wide.
    const auto numberSlider = SliderOptions().withTextBoxWidth (64);

    setUpTitle (titleLabel, "Voicing");
    setUpCaption (monophonicLabel, "Monophonic");
    setUpToggle (monophonicButton, *parameters.monophonic, checkbox, "When on, it operates as a monophonic synthesizer.");
    setUpCaption (voicesLabel, "Voices");
    setUpNumberSlider (voicesSlider, *parameters.voices, 8.0, numberSlider);
    setUpCaption (legatoLabel, "Legato");
    setUpToggle (legatoButton, *parameters.legato, checkbox,
                 "When on, a note-on will not be retriggered even if another note-on occurs during a note-on.");
    setUpCaption (transposeLabel, "Transpose");
    setUpNumberSlider (transposeSlider, *parameters.transpose, 0.0, numberSlider);
    setUpCaption (rangeOfDetuneLabel, "Range\nOf Detune");
    setUpNumberSlider (rangeOfDetuneSlider, *parameters.rangeOfDetune, 0.5, numberSlider);

    // Polling starts only after every control is bound, so the first tick finds them all set up.
    startPolling();
}

VoicingComponent::~VoicingComponent()
{
    // Stops the polling started in the constructor before this panel's controls go away.
    stopTimer();
}

void VoicingComponent::pollSection()
{
    const std::array<juce::Component*, 2> voicesPair { &voicesLabel, &voicesSlider };
    const std::array<juce::Component*, 2> legatoPair { &legatoLabel, &legatoButton };
    const auto monophonic = parameters.monophonic->get();

    // Hide first, then show: the two pairs share one place.
    for (auto* component : monophonic ? voicesPair : legatoPair)
        component->setVisible (false);

    // For example, with monophonic on, the voices caption and bar are hidden and the legato
    // caption and checkbox are shown.
    for (auto* component : monophonic ? legatoPair : voicesPair)
        component->setVisible (true);
}

void VoicingComponent::resized()
{
    // The voices and legato captions have the same bounds, and their bar and checkbox overlap, so
    // only the pair that pollSection shows may be visible.
    place ({
        { titleLabel, { 0, 8, 240, 24 } },
        { monophonicLabel, { 4, 40, 64, 16 } },
        { monophonicButton, { 27, 67, 18, 18 } },
        { voicesLabel, { 64, 40, 56, 16 } },
        { voicesSlider, { 65, 68, 54, 16 } },
        { legatoLabel, { 64, 40, 56, 16 } },
        { legatoButton, { 83, 67, 18, 18 } },
        { transposeLabel, { 120, 40, 56, 16 } },
        { transposeSlider, { 121, 68, 55, 16 } },
        { rangeOfDetuneLabel, { 176, 38, 56, 20 } },
        { rangeOfDetuneSlider, { 177, 68, 54, 16 } },
    });
}
