#include "../editor/PanelFixture.h"

#include "editor/envelopes/LFO1Component.h"
#include "editor/envelopes/LFO2Component.h"
#include "window/EditorWindow.h"

using namespace lumetra::testing;

namespace
{
// The button a click at the reset-options button's place finds.
juce::DrawableButton& resetOptionsButtonOf (LFOComponent& panel)
{
    for (auto* c = panel.getComponentAt (110, 319); c != nullptr; c = c->getParentComponent())
        if (auto* button = dynamic_cast<juce::DrawableButton*> (c))
            return *button;

    throw std::runtime_error ("no button there");
}
} // namespace

TEST (LFOCallOutWindows, BothCallOutsOpenBesideTheirButtonsAndCloseWithTheEditor)
{
    EditorWindow w;
    auto& lfo1 = w.panel<LFO1Component>();
    auto& lfo2 = w.panel<LFO2Component>();
    auto& resetOptions = resetOptionsButtonOf (lfo1);

    // A click opens the box beside the button; the box shows the panel's content in its viewport.
    click (resetOptions);
    auto* box = lfo1.openResetOptionsBox();
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->isCurrentlyModal());
    EXPECT_EQ (lfo1.resetOptionsCallOutContent().getBounds(), juce::Rectangle<int> (0, 0, 184, 88));
    auto* viewport = dynamic_cast<juce::Viewport*> (lfo1.resetOptionsCallOutContent().getParentComponent()->getParentComponent());
    ASSERT_NE (viewport, nullptr);
    EXPECT_EQ (viewport->getViewedComponent(), &lfo1.resetOptionsCallOutContent());
    EXPECT_TRUE (box->isParentOf (viewport));
    EXPECT_FALSE (viewport->getScreenBounds().intersects (resetOptions.getScreenBounds()));
    EXPECT_TRUE (viewport->getScreenBounds().intersects (resetOptions.getScreenBounds().expanded (40)));
    EXPECT_EQ (callOutBoxes().size(), 1);

    // A second click on the same button closes it rather than stacking another.
    click (resetOptions);
    EXPECT_EQ (lfo1.openResetOptionsBox(), nullptr);
    EXPECT_EQ (callOutBoxes().size(), 0);
    EXPECT_EQ (lfo1.resetOptionsCallOutContent().getParentComponent(), nullptr);
    EXPECT_EQ (lfo1.resetOptionsCallOutContent().getNumChildComponents(), 4);

    // Opened again, and the destinations of both LFOs beside it: the host closes the editor with
    // all three open.
    click (resetOptions);
    click (lfo1.destinationsCallOut().button());
    click (lfo2.destinationsCallOut().button());
    ASSERT_NE (lfo1.openResetOptionsBox(), nullptr);
    ASSERT_NE (lfo1.destinationsCallOut().openBox(), nullptr);
    ASSERT_NE (lfo2.destinationsCallOut().openBox(), nullptr);
    EXPECT_FALSE (lfo1.destinationsCallOut().button().getToggleState());
    EXPECT_EQ (callOutBoxes().size(), 3);

    w.close();
    runMessages();
    EXPECT_EQ (callOutBoxes().size(), 0);
    EXPECT_EQ (modalComponents(), 0);
}

// While a value label's editor is open, neither the poll nor a new caption ("Glide") touches it;
// return writes the typed value, which the running poll then keeps.
TEST (LFOCallOutWindows, PulsewidthLabelKeepsItsEditorAcrossCaptionChanges)
{
    const auto check = [] (auto& f, LFOParameters& lfo)
    {
        f.panel->addToDesktop (0);
        auto& label = f.template at<CustomLabel> (36, 176);
        label.showEditor();
        ASSERT_TRUE (label.isBeingEdited());
        auto* editor = label.getCurrentTextEditor();
        editor->setText ("0.3", false);

        setFromHost (*lfo.waveform, 5.0f, f.host);
        setFromHost (*lfo.pulsewidth, 0.9f, f.host);
        label.hovered = true;
        f.tick();
        f.panel->resized();
        EXPECT_EQ (label.getCurrentTextEditor(), editor);
        EXPECT_EQ (editor->getText(), "0.3");
        EXPECT_EQ (label.getText(), "Pulsewidth");

        // The panel's own timer keeps ticking while the return key's message is delivered.
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        runMessages();
        EXPECT_FALSE (label.isBeingEdited());
        EXPECT_FLOAT_EQ (lfo.pulsewidth->get(), 0.3f);
        EXPECT_EQ (f.host.changesOf (*lfo.pulsewidth), 1);

        label.hovered = false;
        f.tick();
        EXPECT_EQ (label.getText(), "Glide");
    };

    {
        PanelFixture<LFO1Component> f { &LumetraAudioProcessor::lfo1Parameters, { 0, 0, 128, 336 } };
        check (f, f.processor->lfo1Parameters);
    }
    {
        PanelFixture<LFO2Component> f { &LumetraAudioProcessor::lfo2Parameters, { 0, 0, 128, 336 } };
        check (f, f.processor->lfo2Parameters);
    }
}
