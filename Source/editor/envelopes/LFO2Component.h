#pragma once

#include "editor/envelopes/LFOComponent.h"

// The panel of LFO 2, to the right of LFO 1, whose separator is the only line between them.
class LFO2Component : public LFOComponent
{
public:
    LFO2Component (LumetraAudioProcessor&, LFO2Parameters&);
};
