#pragma once

#include "editor/controllers/ControllerComponent.h"

class Controller2Parameters;

// MIDI controller 2: as controller 1, plus the hairline between it and the information panel.
class Controller2Component : public ControllerComponent
{
public:
    Controller2Component (LumetraAudioProcessor&, Controller2Parameters&);
};
