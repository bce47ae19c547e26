#pragma once

#include "editor/controllers/SourceDepthComponent.h"

class AftertouchParameters;

// The channel aftertouch's depths on all 32 targets.
class AftertouchComponent : public SourceDepthComponent
{
public:
    AftertouchComponent (LumetraAudioProcessor&, AftertouchParameters&);
};
