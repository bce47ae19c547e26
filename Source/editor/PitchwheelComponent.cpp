/*
 * Builds the pitch-bend range panel on the plain SectionPanel base: captions above two number
 * sliders, and no value labels. A double-click or alt-click returns the up range to 2 and the down
 * range to -2. The title spans the full 352-pixel width.
 */
#include "editor/PitchwheelComponent.h"

#include "core/PluginProcessor.h"

PitchwheelComponent::PitchwheelComponent (LumetraAudioProcessor& p, PitchwheelParameters& params)
    : SectionPanel(), processor (p), parameters (params)
{
    setUpTitle (titleLabel, "Controller");
    setUpCaption (pitchBendUpLabel, "PB +");
    setUpNumberSlider (pitchBendUpSlider, *parameters.pitchBendUp, 2.0);
    setUpCaption (pitchBendDownLabel, "PB -");
    setUpNumberSlider (pitchBendDownSlider, *parameters.pitchBendDown, -2.0);

    startPolling();
}

PitchwheelComponent::~PitchwheelComponent()
{
    stopTimer();
}

void PitchwheelComponent::resized()
{
    place ({
        { titleLabel, { 0, 8, 352, 16 } },
        { pitchBendUpLabel, { 8, 40, 56, 20 } },
        { pitchBendUpSlider, { 9, 68, 54, 16 } },
        { pitchBendDownLabel, { 64, 40, 56, 16 } },
        { pitchBendDownSlider, { 65, 68, 54, 16 } },
    });
}
