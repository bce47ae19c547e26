#include "editor/controllers/SourceDepthComponent.h"

#include "core/PluginProcessor.h"

SourceDepthComponent::SourceDepthComponent (LumetraAudioProcessor& p, SourceDepthParameters& params,
                                            const juce::String& title, DestinationsCallOut::Source destinationsSource)
    : SectionPanel(), processor (p), parameters (params), destinations (std::move (destinationsSource))
{
    // The title is set as small as a caption: the row's own title is the pitch-wheel panel's.
    setUpCaption (titleLabel, title);
    addAndMakeVisible (destinations.button());

    startPolling();
}

SourceDepthComponent::~SourceDepthComponent()
{
    stopTimer();
}

// Nothing reads or sets the button's toggle state here: clicks flip it, and it shows no image of its own.
void SourceDepthComponent::pollSection()
{
    destinations.poll();
}

void SourceDepthComponent::resized()
{
    place ({
        { titleLabel, { 0, 40, 56, 16 } },
        { destinations.button(), { 19, 67, 18, 18 } },
    });
}
