/*
 * Runs the destinations call-out checks across the velocity, aftertouch and two controller panels,
 * using a table that tells how to find each panel in the window and its call-out. For each panel
 * the first test stops the panel's timer and ticks it by hand. It then checks the box's content,
 * how the toggle follows the tick, one depth write and closing on a second click. The second test
 * closes the editor with the box open and expects the box to be deleted.
 */
#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "editor/controllers/AftertouchComponent.h"
#include "editor/controllers/Controller1Component.h"
#include "editor/controllers/Controller2Component.h"
#include "editor/controllers/VelocityComponent.h"
#include "window/EditorWindow.h"

#include <functional>

using namespace lumetra::testing;

namespace
{
// Returns the panel as a plain Component, so every table entry shares one function type.
template <class Panel>
juce::Component& panelIn (EditorWindow& w)
{
    return w.panel<Panel>();
}

template <class Panel>
DestinationsCallOut& callOutOf (juce::Component& panel)
{
    // Casts back to the concrete panel; a reference dynamic_cast throws if the table pairs the
    // wrong types.
    return dynamic_cast<Panel&> (panel).destinationsCallOut();
}

struct Source
{
    const char* name;
    std::function<juce::Component& (EditorWindow&)> panel;
    std::function<DestinationsCallOut& (juce::Component&)> callOut;
    // True for the controller panels, whose tick sets the toggle from the controller number, which
    // is 0 in these tests.
    bool toggleFollowsCcNumber;
};

const Source sources[] = {
    { "velocity", panelIn<VelocityComponent>, callOutOf<VelocityComponent>, false },
    { "aftertouch", panelIn<AftertouchComponent>, callOutOf<AftertouchComponent>, false },
    { "controller 1", panelIn<Controller1Component>, callOutOf<Controller1Component>, true },
    { "controller 2", panelIn<Controller2Component>, callOutOf<Controller2Component>, true },
};
} // namespace

TEST (ModulationSourceCallOutWindow, AClickOpensAllThirtyTwoDepthsAndASecondClickOnlyCloses)
{
    for (const auto& source : sources)
    {
        SCOPED_TRACE (source.name);
        EditorWindow w;
        auto& panel = source.panel (w);
        auto& callOut = source.callOut (panel);
        auto& button = callOut.button();
        // Ticked by hand below, so no tick falls between the click and the checks.
        auto& timer = dynamic_cast<juce::Timer&> (panel);
        timer.stopTimer();

        ASSERT_TRUE (callOutBoxes().isEmpty());
        click (button);

        const auto boxes = callOutBoxes();
        ASSERT_EQ (boxes.size(), 1);
        EXPECT_EQ (callOut.openBox(), boxes.getFirst());
        EXPECT_TRUE (boxes.getFirst()->isCurrentlyModal());
        EXPECT_TRUE (callOut.content().isShowing());
        // The content is built in full, so all its children exist once the box opens.
        EXPECT_EQ (callOut.content().getNumChildComponents(), 75);

        // The click flipped the toggle; in a controller panel with the number 0 the tick puts it back.
        EXPECT_TRUE (button.getToggleState());
        timer.timerCallback();
        // Velocity and aftertouch keep the flipped state; the controller panels go back to off.
        EXPECT_EQ (button.getToggleState(), ! source.toggleFollowsCcNumber);

        // A knob in the open box writes its depth.
        callOut.depthSlider (19)->setValue (-30.0, juce::sendNotificationSync);
        // Read back through the call-out's own parameter lookup for the same index.
        EXPECT_FLOAT_EQ (callOut.depthParameter (19)->get(), -30.0f);

        // A second click only closes the box.
        click (button);
        // The box is deleted on a later message, so the check waits for it.
        waitUntilNoBox();
        EXPECT_TRUE (callOutBoxes().isEmpty());
        EXPECT_EQ (modalComponents(), 0);
        EXPECT_EQ (callOut.content().getParentComponent(), nullptr);
    }
}

TEST (ModulationSourceCallOutWindow, ClosingTheEditorWithTheBoxOpenLeavesNoBox)
{
    for (const auto& source : sources)
    {
        SCOPED_TRACE (source.name);
        EditorWindow w;
        click (source.callOut (source.panel (w)).button());
        ASSERT_EQ (callOutBoxes().size(), 1);
        juce::Component::SafePointer<juce::CallOutBox> box (callOutBoxes().getFirst());
        // Asserting the box is still modal makes sure the editor is closed with the box open.
        ASSERT_TRUE (box->isCurrentlyModal());

        w.close();
        waitUntilNoBox();

        EXPECT_EQ (box.getComponent(), nullptr);
        EXPECT_TRUE (callOutBoxes().isEmpty());
        EXPECT_EQ (modalComponents(), 0);
    }
}
