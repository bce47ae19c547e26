#pragma once

#include "editor/envelopes/EnvelopeComponent.h"

// The panel of envelope 2.
class Envelope2Component : public EnvelopeComponent
{
public:
    Envelope2Component (LumetraAudioProcessor&, Envelope2Parameters&);
};
