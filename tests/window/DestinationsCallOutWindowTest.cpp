/*
 * Opens the first envelope's destinations call-out in an editor shown on the desktop. It checks
 * that the box is modal and shows the call-out's own content through a viewport, and that a depth
 * slider writes its parameter. After closing, it checks that a host change made while closed
 * appears on reopening, on the very same child widgets. A second test closes the editor with the
 * box open, for both envelope panels, and expects the box to be deleted.
 */
#include <gtest/gtest.h>

#include "editor/PluginEditor.h"
#include "editor/envelopes/Envelope1Component.h"
#include "editor/envelopes/Envelope2Component.h"
#include "window/EditorWindow.h"

using namespace lumetra::testing;

TEST (DestinationsCallOutWindow, AClickOpensTheBoxAndASecondOpeningShowsTheSameWidgets)
{
    EditorWindow w;
    auto& panel = w.panel<Envelope1Component>();
    auto& callOut = panel.destinationsCallOut();
    // The parameter that depth slider 20 controls, as the check after setValue shows.
    auto& depth = *w.processor.envelope1Parameters.filterCutoff;

    ASSERT_TRUE (callOutBoxes().isEmpty());
    click (callOut.button());

    auto boxes = callOutBoxes();
    ASSERT_EQ (boxes.size(), 1);
    auto* box = boxes.getFirst();
    // The call-out keeps a pointer to its open box, and this pointer is cleared when the box
    // closes.
    EXPECT_EQ (callOut.openBox(), box);
    EXPECT_TRUE (box->isOnDesktop());
    EXPECT_TRUE (box->isVisible());
    EXPECT_TRUE (box->isCurrentlyModal());

    // The box shows the content through a viewport of its own that does not own it.
    auto* viewport = childOfType<juce::Viewport> (*box);
    ASSERT_NE (viewport, nullptr);
    EXPECT_EQ (viewport->getViewedComponent(), &callOut.content());
    EXPECT_TRUE (callOut.content().isShowing());

    // The child pointers are kept so that reopening can be checked to reuse the same widgets
    // rather than build new ones.
    const juce::Array<juce::Component*> firstChildren (callOut.content().getChildren().begin(),
                                                      callOut.content().getNumChildComponents());
    auto* cutoffSlider = callOut.depthSlider (20);
    ASSERT_NE (cutoffSlider, nullptr);
    // A synchronous notification writes the parameter before the next line reads it.
    cutoffSlider->setValue (37.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (depth.get(), 37.5f);

    closeBox (*box);
    EXPECT_TRUE (callOutBoxes().isEmpty());
    EXPECT_EQ (modalComponents(), 0);
    EXPECT_EQ (callOut.openBox(), nullptr);
    // Closing detaches the content from the deleted box, so the content outlives the box.
    EXPECT_EQ (callOut.content().getParentComponent(), nullptr);

    // A host change while closed shows at the next opening; the widgets are the same ones.
    depth.setValueNotifyingHost (depth.convertTo0to1 (-12.0f));
    // Runs the panel's poll by hand so the slider picks up the host value before the box opens
    // again.
    panel.timerCallback();
    click (callOut.button());
    boxes = callOutBoxes();
    ASSERT_EQ (boxes.size(), 1);
    EXPECT_EQ (childOfType<juce::Viewport> (*boxes.getFirst())->getViewedComponent(), &callOut.content());
    // Compares the same pointers in the same order.
    EXPECT_EQ (juce::Array<juce::Component*> (callOut.content().getChildren().begin(), callOut.content().getNumChildComponents()),
               firstChildren);
    EXPECT_EQ (callOut.depthSlider (20), cutoffSlider);
    EXPECT_NEAR (cutoffSlider->getValue(), -12.0, 1e-4);
    // Reopening keeps the slider where it was laid out before.
    EXPECT_EQ (cutoffSlider->getBounds(), juce::Rectangle<int> (80, 192, 56, 56));

    closeBox (*boxes.getFirst());
}

TEST (DestinationsCallOutWindow, ClosingTheEditorWithTheBoxOpenLeavesNoBox)
{
    // Source 0 is the first envelope panel and 1 the second.
    for (int source = 0; source < 2; ++source)
    {
        SCOPED_TRACE (source);
        EditorWindow w;
        auto& callOut = source == 0 ? w.panel<Envelope1Component>().destinationsCallOut()
                                    : w.panel<Envelope2Component>().destinationsCallOut();

        click (callOut.button());
        ASSERT_EQ (callOutBoxes().size(), 1);
        ASSERT_TRUE (callOutBoxes().getFirst()->isCurrentlyModal()) << "the box must still be open when the editor goes";
        // A SafePointer becomes null when the box is deleted, so the later check proves deletion
        // rather than hiding.
        juce::Component::SafePointer<juce::CallOutBox> box (callOutBoxes().getFirst());

        w.close();

        // JUCE deletes the box on its next messages: nothing modal and nothing on the desktop after them.
        waitUntilNoBox();

        EXPECT_EQ (box.getComponent(), nullptr);
        EXPECT_TRUE (callOutBoxes().isEmpty());
        EXPECT_EQ (modalComponents(), 0);
    }
}
