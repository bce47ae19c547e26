#pragma once

#include "editor/SectionPanel.h"
#include "editor/envelopes/DestinationsCallOut.h"

class LumetraAudioProcessor;
class EnvelopeParameters;
class Envelope1Parameters;
class Envelope2Parameters;

// The panel of an ADSR envelope: power and destinations in the title row; sensitivity,
// attack, decay, sustain, release and level, each over a value label. Both envelopes run this
// code; they differ in title, separator and the data of their destinations call-out.
class EnvelopeComponent : public ValueLabelPanel
{
public:
    ~EnvelopeComponent() override;

    void resized() override;

    // The call-out of the envelope's 31 depths.
    DestinationsCallOut& destinationsCallOut() noexcept { return destinations; }

protected:
    EnvelopeComponent (LumetraAudioProcessor&, EnvelopeParameters&, const juce::String& title,
                       std::initializer_list<Edge> separatorEdges, DestinationsCallOut::Source);

    void pollSection() override;

private:
    LumetraAudioProcessor& processor;
    EnvelopeParameters& parameters;

    CustomLabel titleLabel, sensitivityLabel, attackLabel, decayLabel, sustainLabel, releaseLabel, levelLabel;
    juce::DrawableButton powerButton { "", juce::DrawableButton::ImageFitted };
    CustomSlider sensitivitySlider, attackSlider, decaySlider, sustainSlider, releaseSlider, levelSlider;
    DestinationsCallOut destinations;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeComponent)
};
