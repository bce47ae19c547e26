/*
 * Builds envelope 1's panel from the shared envelope code. It passes the "Output Envelope" title,
 * a separator on the bottom edge, and destination call-out data whose two oscillator headers are
 * shrunk.
 */
#include "editor/envelopes/Envelope1Component.h"

#include "core/PluginProcessor.h"

#include "BinaryData.h"

namespace
{
// Fills the call-out source from the envelope's depth parameters, the up-arrow image and a
// tooltip. The final flag is true, as for envelope 2, while both LFOs pass false.
DestinationsCallOut::Source envelope1Destinations (Envelope1Parameters& parameters)
{
    DestinationsCallOut::Source source { depthParameters (parameters), BinaryData::upArrow_png, BinaryData::upArrow_pngSize,
                                         "Specifies the destination for Output Envelope modulation.", true };
    // The two six-column oscillator headers are set a size smaller in this call-out only.
    source.headerFontHeights[DestinationsCallOut::oscillator1] = 13.0f;
    source.headerFontHeights[DestinationsCallOut::oscillator2] = 13.0f;
    return source;
}
} // namespace

Envelope1Component::Envelope1Component (LumetraAudioProcessor& p, Envelope1Parameters& params)
    : EnvelopeComponent (p, params, "Output Envelope", { Edge::bottom }, envelope1Destinations (params))
{
}
