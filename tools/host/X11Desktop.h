#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The host's own view of the X display: what the server shows, the window tree, and real
// pointer and keyboard input through the XTest extension. Everything here goes through a
// connection of its own, so it sees the plug-in's embedded X window exactly as a user would.
namespace lumetra::host
{
// Xlib must be told about threads before any connection opens (the plug-in's JUCE opens
// one from its own message thread as soon as the bundle loads), and a console host gets no
// error handler from JUCE: without one, Xlib's default handler ends the process on the
// first harmless error, e.g. window-manager atoms missing under a bare Xvfb. Call before
// loading a bundle; safe to call more than once and without a display.
void prepareX11();

class X11Desktop
{
public:
    X11Desktop();   // connects to $DISPLAY
    ~X11Desktop();

    bool isOpen() const noexcept { return display != nullptr; }
    juce::Rectangle<int> getScreenArea() const;

    // The pixels the server shows in this screen area (clipped to the screen), as opaque ARGB.
    juce::Image grab (juce::Rectangle<int> screenArea) const;

    // The viewable windows under a screen point from the given window down to the deepest,
    // topmost first at each level; empty when the point is outside the window.
    juce::Array<unsigned long> windowPathAt (unsigned long fromWindow, juce::Point<int> screenPoint) const;
    bool isViewable (unsigned long window) const;
    // The screen's root window: windowPathAt (getRootWindow(), p)[1] is the top-level window shown at p.
    unsigned long getRootWindow() const;
    juce::Rectangle<int> getScreenBounds (unsigned long window) const;

    // Real input. Each call is flushed to the server before it returns; the caller pumps
    // its message loop so that the windows' owners read the events.
    void moveTo (juce::Point<int> screenPoint);
    void button (int x11Button, bool down);         // 1 left, 2 middle, 3 right, 4/5 wheel
    bool key (const juce::String& keysymName, bool down);   // e.g. "Return", "Escape", "BackSpace", "a"
    bool character (juce::juce_wchar c, bool down); // with Shift when the keymap needs it

private:
    bool keysym (unsigned long sym, bool down);

    void* display = nullptr;   // Display*, kept opaque so that Xlib's macros stay out of headers
    JUCE_DECLARE_NON_COPYABLE (X11Desktop)
};
} // namespace lumetra::host
