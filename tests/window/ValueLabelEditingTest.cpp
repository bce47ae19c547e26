#include "../editor/PanelFixture.h"

#include "editor/OscillatorComponent.h"
#include "window/EditorWindow.h"

using namespace lumetra::testing;

TEST (ValueLabelEditing, ThePollLeavesAnOpenEditorAloneAndReturnWritesTheTypedValue)
{
    PanelFixture<Oscillator1Component> f { &LumetraAudioProcessor::oscillator1Parameters, { 0, 0, 576, 112 } };
    f.panel->addToDesktop (0); // an editor takes the keyboard focus, which needs a window
    auto& label = f.at<CustomLabel> (540, 96);
    auto& level = *f.processor->oscillator1Parameters.level;

    // A single click opens the editor; losing the focus keeps what was typed.
    EXPECT_TRUE (label.isEditableOnSingleClick());
    EXPECT_FALSE (label.isEditableOnDoubleClick());
    EXPECT_FALSE (label.doesLossOfFocusDiscardChanges());
    label.showEditor();
    ASSERT_TRUE (label.isBeingEdited());
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ("0.25", false);

    // Neither hovering nor a host change may touch a label while it is being edited.
    label.hovered = true;
    setFromHost (level, 0.8f, f.host);
    f.tick();
    EXPECT_TRUE (label.isBeingEdited());
    EXPECT_EQ (label.getCurrentTextEditor(), editor);
    EXPECT_EQ (editor->getText(), "0.25");
    EXPECT_EQ (label.getText(), "Level");

    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    runMessages();

    EXPECT_FALSE (label.isBeingEdited());
    EXPECT_FLOAT_EQ (level.get(), 0.25f);
    EXPECT_EQ (f.host.changesOf (level), 1);
    EXPECT_EQ (f.host.eventsOf (level), "bce");

    f.tick();
    EXPECT_EQ (label.getText(), "0.25");
    label.hovered = false;
    f.tick();
    EXPECT_EQ (label.getText(), "Level");
}
