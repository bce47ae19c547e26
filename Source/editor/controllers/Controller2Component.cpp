/*
 * Sets up controller 2's panel on the shared controller code.
 */
#include "editor/controllers/Controller2Component.h"

#include "core/PluginProcessor.h"

// Edge::right adds the hairline toward the information panel.
Controller2Component::Controller2Component (LumetraAudioProcessor& p, Controller2Parameters& params)
    : ControllerComponent (p, params, { Edge::right })
{
}
