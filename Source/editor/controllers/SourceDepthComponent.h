#pragma once

#include "editor/SectionPanel.h"
#include "editor/envelopes/DestinationsCallOut.h"

class LumetraAudioProcessor;
class SourceDepthParameters;

// The panel of a modulation source that is only its depths (velocity, channel aftertouch): a
// title and, below it, the button of its destinations call-out. The panel draws nothing in its
// top 40 pixels, so the pitch-wheel panel's title row beneath it shows through.
class SourceDepthComponent : public SectionPanel
{
public:
    ~SourceDepthComponent() override;

    void resized() override;

    // The call-out of the source's 32 depths.
    DestinationsCallOut& destinationsCallOut() noexcept { return destinations; }

protected:
    SourceDepthComponent (LumetraAudioProcessor&, SourceDepthParameters&, const juce::String& title,
                          DestinationsCallOut::Source);

    void pollSection() override;

private:
    LumetraAudioProcessor& processor;
    SourceDepthParameters& parameters;

    juce::Label titleLabel;
    DestinationsCallOut destinations;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceDepthComponent)
};
