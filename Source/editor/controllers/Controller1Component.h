#pragma once

#include "editor/controllers/ControllerComponent.h"

class Controller1Parameters;

// MIDI controller 1: its controller number and its depths on all 32 targets.
class Controller1Component : public ControllerComponent
{
public:
    Controller1Component (LumetraAudioProcessor&, Controller1Parameters&);
};
