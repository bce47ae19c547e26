/*
 * Builds LFO 2's panel from the shared LFO code, with no separator edges and its own destinations
 * data flagged false.
 */
#include "editor/envelopes/LFO2Component.h"

#include "core/PluginProcessor.h"

#include "BinaryData.h"

LFO2Component::LFO2Component (LumetraAudioProcessor& p, LFO2Parameters& params)
    : LFOComponent (p, params, "LFO 2", {},
                    { depthParameters (params), BinaryData::upArrow_png, BinaryData::upArrow_pngSize,
                      "Specifies the destination for LFO 2 modulation.", false })
{
}
