#pragma once

// The whole editor on a processor of its own, and the panels in it.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <stdexcept>

#include "core/PluginProcessor.h"

namespace lumetra::testing
{
// The first child of the given type, or nullptr.
template <class T>
T* childOfType (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<T*> (child))
            return typed;

    return nullptr;
}

// Closes an editor as the plug-in client does: the processor lets go of it first.
inline void closeEditor (juce::AudioProcessor& processor, std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    if (editor == nullptr)
        return;

    processor.editorBeingDeleted (editor.get());
    editor.reset();
}

// A visible editor (hit tests need one) that is on no desktop.
struct EditorFixture
{
    EditorFixture()
    {
        editor.reset (processor.createEditorIfNeeded());
        editor->setVisible (true);
    }

    ~EditorFixture() { close(); }

    void close() { closeEditor (processor, editor); }

    template <class Panel>
    Panel& panel()
    {
        if (auto* found = childOfType<Panel> (*editor))
            return *found;

        throw std::runtime_error ("no such panel");
    }

    LumetraAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace lumetra::testing
