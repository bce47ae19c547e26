#pragma once

#include "core/PluginProcessor.h"
#include "editor/InformationComponent.h"

#include <memory>

namespace lumetra::testing
{
// The information panel as the editor builds it: the processor, then the holders in the order
// of the panel's constructor.
inline std::unique_ptr<InformationComponent> makeInformationPanel (LumetraAudioProcessor& p)
{
    return std::make_unique<InformationComponent> (
        p, p.oscillator1Parameters, p.oscillator2Parameters, p.oscillator3Parameters, p.oscillator4Parameters,
        p.driveParameters, p.filterParameters, p.outputParameters, p.glideParameters, p.voicingParameters,
        p.unisonParameters, p.pitchwheelParameters, p.velocityParameters, p.aftertouchParameters,
        p.controller1Parameters, p.controller2Parameters, p.envelope1Parameters, p.envelope2Parameters,
        p.lfo1Parameters, p.lfo2Parameters);
}

inline const juce::Rectangle<int> informationBounds { 0, 0, 200, 192 };
} // namespace lumetra::testing
