#pragma once

// The editor in a window of its own, as a host shows it, and the call-out boxes it opens.
#include "editor/EditorFixture.h"

namespace lumetra::testing
{
inline void runMessages (int milliseconds = 50) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

inline juce::Array<juce::CallOutBox*> callOutBoxes()
{
    juce::Array<juce::CallOutBox*> boxes;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::CallOutBox*> (desktop.getComponent (i)))
            boxes.add (box);

    return boxes;
}

inline int modalComponents() { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }

// JUCE deletes a closed box on a later message: waits for that.
inline void waitUntilNoBox()
{
    for (int i = 0; i < 25 && ! callOutBoxes().isEmpty(); ++i)
        runMessages (20);
}

// Closes the box as a click outside it does.
inline void closeBox (juce::CallOutBox& box)
{
    box.dismiss();
    waitUntilNoBox();
}

// A click on the button as the button delivers it, then the messages it sends (a box opens
// asynchronously).
inline void click (juce::Button& button)
{
    button.triggerClick();
    runMessages();
}

struct EditorWindow : EditorFixture
{
    EditorWindow()
    {
        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (0);
        editor->toFront (true);
        runMessages();
    }
};
} // namespace lumetra::testing
