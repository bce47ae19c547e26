#pragma once

#include "editor/envelopes/EnvelopeComponent.h"

// The panel of envelope 1, titled "Output Envelope".
class Envelope1Component : public EnvelopeComponent
{
public:
    Envelope1Component (LumetraAudioProcessor&, Envelope1Parameters&);
};
