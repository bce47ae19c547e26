/*
 * Sets up controller 1's panel on the shared controller code.
 */
#include "editor/controllers/Controller1Component.h"

#include "core/PluginProcessor.h"

// The empty edge list draws no separator.
Controller1Component::Controller1Component (LumetraAudioProcessor& p, Controller1Parameters& params)
    : ControllerComponent (p, params, {})
{
}
