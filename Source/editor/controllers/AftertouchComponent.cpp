/*
 * Builds the channel aftertouch panel on the shared depth-source panel, with its title,
 * double-arrow icon and tooltip.
 */
#include "editor/controllers/AftertouchComponent.h"

#include "core/PluginProcessor.h"

#include "BinaryData.h"

// The final true lets clicks toggle the button.
AftertouchComponent::AftertouchComponent (LumetraAudioProcessor& p, AftertouchParameters& params)
    : SourceDepthComponent (p, params, "Aftertouch",
                            { depthParameters (params), BinaryData::downDoubleArrow_png, BinaryData::downDoubleArrow_pngSize,
                              "Specifies the destination for Aftertouch modulation.", true })
{
}
