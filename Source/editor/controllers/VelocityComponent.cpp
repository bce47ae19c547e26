/*
 * Builds the key velocity panel on the shared depth-source panel, with its title, arrow icon and
 * tooltip.
 */
#include "editor/controllers/VelocityComponent.h"

#include "core/PluginProcessor.h"

#include "BinaryData.h"

// The final true lets clicks toggle the button.
VelocityComponent::VelocityComponent (LumetraAudioProcessor& p, VelocityParameters& params)
    : SourceDepthComponent (p, params, "Velocity",
                            { depthParameters (params), BinaryData::downArrow_png, BinaryData::downArrow_pngSize,
                              "Specifies the destination for Velocity modulation.", true })
{
}
