#pragma once

#include "editor/envelopes/LFOComponent.h"

// The panel of LFO 1, which draws the separators on both of its sides.
class LFO1Component : public LFOComponent
{
public:
    LFO1Component (LumetraAudioProcessor&, LFO1Parameters&);
};
