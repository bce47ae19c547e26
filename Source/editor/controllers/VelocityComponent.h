#pragma once

#include "editor/controllers/SourceDepthComponent.h"

class VelocityParameters;

// The key velocity's depths on all 32 targets.
class VelocityComponent : public SourceDepthComponent
{
public:
    VelocityComponent (LumetraAudioProcessor&, VelocityParameters&);
};
