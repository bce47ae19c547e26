#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/*
    A call-out box showing a component that its owner keeps (a panel's member), in a new
    viewport of its own that views the content without owning it. JUCE owns the box and the
    viewport and deletes both when the box is dismissed; the content stays with its owner and is
    shown again by the next box.

    Declare it after the content it shows: destroying it (the host closing the editor) lets go of
    the content and dismisses a box that is still open, which would otherwise stay on the
    desktop, modal and empty.
*/
class ContentCallOut
{
public:
    ContentCallOut() = default;
    ~ContentCallOut();

    // A new viewport with the given bounds viewing content without owning it. The viewport of a
    // box on its way out lets go of the content first.
    std::unique_ptr<juce::Viewport> wrap (juce::Component& content, juce::Rectangle<int> viewportBounds);

    // Launches a viewport from wrap() in a box on the desktop, beside target (screen
    // coordinates), with JUCE's own arrow, border and placement.
    void launch (std::unique_ptr<juce::Viewport>, juce::Rectangle<int> target);

    // True, and the box dismissed, when a box of this call-out is open and modal. An opening
    // button asks this first, so that its click closes the box rather than stacking a second one.
    bool dismissIfOpen();

    // The box opened last, while it exists.
    juce::CallOutBox* openBox() const noexcept { return box.getComponent(); }

private:
    juce::Component::SafePointer<juce::CallOutBox> box;
    juce::Component::SafePointer<juce::Viewport> viewport;

    JUCE_DECLARE_NON_COPYABLE (ContentCallOut)
};
