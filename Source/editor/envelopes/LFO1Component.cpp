/*
 * Builds LFO 1's panel from the shared LFO code, with separators on its right and left edges and
 * its own destinations data flagged false.
 */
#include "editor/envelopes/LFO1Component.h"

#include "core/PluginProcessor.h"

#include "BinaryData.h"

LFO1Component::LFO1Component (LumetraAudioProcessor& p, LFO1Parameters& params)
    : LFOComponent (p, params, "LFO 1", { Edge::right, Edge::left },
                    { depthParameters (params), BinaryData::upArrow_png, BinaryData::upArrow_pngSize,
                      "Specifies the destination for LFO 1 modulation.", false })
{
}
