/*
 * Builds envelope 2's panel from the shared envelope code with no separator edges. Its
 * destinations data passes its own depth parameters, the up-arrow image, a tooltip and a true
 * flag.
 */
#include "editor/envelopes/Envelope2Component.h"

#include "core/PluginProcessor.h"

#include "BinaryData.h"

Envelope2Component::Envelope2Component (LumetraAudioProcessor& p, Envelope2Parameters& params)
    : EnvelopeComponent (p, params, "Envelope 2", {},
                         { depthParameters (params), BinaryData::upArrow_png, BinaryData::upArrow_pngSize,
                           "Specifies the destination for Envelope 2 modulation.", true })
{
}
