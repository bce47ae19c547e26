/*
 * Tracks the last viewport and box through safe pointers, which turn null when JUCE deletes them.
 * This lets the content be detached before it is reused or torn down, and lets an open box be
 * closed by its button.
 */
#include "editor/ContentCallOut.h"

ContentCallOut::~ContentCallOut()
{
    if (auto* shownIn = viewport.getComponent())
        shownIn->setViewedComponent (nullptr, false);

    // JUCE owns the box: it is asked to close, never deleted here.
    if (auto* openCallOut = box.getComponent())
        openCallOut->dismiss();
}

std::unique_ptr<juce::Viewport> ContentCallOut::wrap (juce::Component& content, juce::Rectangle<int> viewportBounds)
{
    // Detached without deleting, since the content belongs to its owner and can sit in only one
    // parent.
    if (auto* previous = viewport.getComponent())
        previous->setViewedComponent (nullptr, false);

    auto newViewport = std::make_unique<juce::Viewport>();
    newViewport->setBounds (viewportBounds);
    newViewport->setViewedComponent (&content, false);
    viewport = newViewport.get();
    return newViewport;
}

void ContentCallOut::launch (std::unique_ptr<juce::Viewport> viewportToShow, juce::Rectangle<int> target)
{
    // Taken before the move empties viewportToShow.
    viewport = viewportToShow.get();
    box = &juce::CallOutBox::launchAsynchronously (std::move (viewportToShow), target, nullptr);
}

bool ContentCallOut::dismissIfOpen()
{
    auto* openCallOut = box.getComponent();

    if (openCallOut == nullptr || ! openCallOut->isCurrentlyModal())
        return false;

    openCallOut->dismiss();
    return true;
}
