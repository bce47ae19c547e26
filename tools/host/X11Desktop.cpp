/*
 * Implements X11Desktop over a raw Xlib connection that is stored as void* and cast back through
 * dpy(); every public method gives an empty or false result when the connection did not open.
 * Screenshots read the root window's pixels with XGetImage and convert them to opaque ARGB. Window
 * queries walk the window tree downwards with XQueryTree and map each window into root
 * coordinates. Input is synthesised through XTest and flushed with XSync. prepareX11 runs its
 * setup once per process, whether it is first reached from main or from a constructor.
 */
#include "X11Desktop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

namespace lumetra::host
{
namespace
{
// Returning 0 lets Xlib carry on after any protocol error, so a failed query such as
// XGetWindowAttributes on a window that has just vanished returns failure instead of ending the
// process.
int ignoreXError (Display*, XErrorEvent*) { return 0; }

Display* dpy (void* d) { return static_cast<Display*> (d); }

// Counts the trailing zero bits of a channel mask: 0xff00 gives 8, 0xff0000 gives 16, and 0 gives
// 0.
int lowestBit (unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Scales a masked colour field to 0–255. For a 16-bit green mask 0x7e0, shift is 5 and max is 63,
// so a field of 63 gives 255 and 32 gives 32*255/63 = 129. A zero mask yields 0 rather than
// dividing by zero.
juce::uint8 channel (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const auto shift = lowestBit (mask);
    const auto max = mask >> shift;
    return (juce::uint8) (((pixel & mask) >> shift) * 255 / max);
}
} // namespace

void prepareX11()
{
    // The static local runs the lambda only once, even when several threads call at the same time,
    // so repeated calls from main and from each X11Desktop constructor are harmless.
    static const bool prepared = []
    {
        XInitThreads();
        XSetErrorHandler (ignoreXError);
        return true;
    }();
    juce::ignoreUnused (prepared);
}

X11Desktop::X11Desktop()
{
    prepareX11();
    // A null name makes Xlib read $DISPLAY. On failure display stays null, and every method checks
    // for that.
    display = XOpenDisplay (nullptr);
}

X11Desktop::~X11Desktop()
{
    if (display != nullptr)
        XCloseDisplay (dpy (display));
}

juce::Rectangle<int> X11Desktop::getScreenArea() const
{
    if (display == nullptr)
        return {};
    auto* d = dpy (display);
    const int s = DefaultScreen (d);
    return { DisplayWidth (d, s), DisplayHeight (d, s) };
}

juce::Image X11Desktop::grab (juce::Rectangle<int> screenArea) const
{
    // Clipping comes first because XGetImage fails for a rectangle reaching outside the root
    // window. An editor that is partly off-screen therefore yields a smaller image rather than
    // none.
    const auto area = screenArea.getIntersection (getScreenArea());
    if (display == nullptr || area.isEmpty())
        return {};

    auto* d = dpy (display);
    // Flushes this connection's queued requests and waits for the server before reading pixels.
    XSync (d, False);
    auto* image = XGetImage (d, DefaultRootWindow (d), area.getX(), area.getY(), (unsigned) area.getWidth(),
                             (unsigned) area.getHeight(), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};

    // ARGB, opaque: the common 32-bit TrueColor layout copies straight across.
    juce::Image out (juce::Image::ARGB, area.getWidth(), area.getHeight(), false);
    {
        juce::Image::BitmapData pixels (out, juce::Image::BitmapData::writeOnly);
        // The fast path needs 32-bit little-endian pixels with 8-bit red, green and blue at bits
        // 16, 8 and 0. That matches the uint32 ARGB layout written here, so only the alpha byte,
        // which X leaves unspecified, has to be forced on.
        const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000
                            && image->green_mask == 0xff00 && image->blue_mask == 0xff;

        for (int y = 0; y < area.getHeight(); ++y)
        {
            auto* row = reinterpret_cast<juce::uint32*> (pixels.getLinePointer (y));
            // Source rows are addressed through bytes_per_line because X may pad each row beyond
            // width times four bytes.
            const auto* source = reinterpret_cast<const juce::uint32*> (image->data + y * image->bytes_per_line);

            for (int x = 0; x < area.getWidth(); ++x)
            {
                if (direct)
                {
                    row[x] = source[x] | 0xff000000u;
                    continue;
                }
                // The general path handles any depth or byte order, one XGetPixel call per pixel.
                const auto p = XGetPixel (image, x, y);
                row[x] = 0xff000000u | ((juce::uint32) channel (p, image->red_mask) << 16)
                         | ((juce::uint32) channel (p, image->green_mask) << 8) | channel (p, image->blue_mask);
            }
        }
    }
    // Frees the XImage and its pixel data once the copy is complete.
    XDestroyImage (image);
    return out;
}

// Descends from fromWindow, at each level taking the topmost viewable child that contains the
// point. It stops when no child holds the point or XQueryTree fails, so the last entry is the
// deepest window hit.
juce::Array<unsigned long> X11Desktop::windowPathAt (unsigned long fromWindow, juce::Point<int> screenPoint) const
{
    juce::Array<unsigned long> path;
    if (display == nullptr || fromWindow == 0 || ! getScreenBounds (fromWindow).contains (screenPoint))
        return path;

    auto* d = dpy (display);
    for (::Window current = fromWindow; current != 0;)
    {
        path.add (current);
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (! XQueryTree (d, current, &root, &parent, &children, &count))
            break;

        // Reset before the search, so the loop ends when no child contains the point.
        current = 0;
        // Children come bottom first; the topmost one that holds the point wins.
        for (unsigned int i = count; i-- > 0;)
            if (isViewable (children[i]) && getScreenBounds (children[i]).contains (screenPoint))
            {
                current = children[i];
                break;
            }

        if (children != nullptr)
            XFree (children);
    }
    return path;
}

bool X11Desktop::isViewable (unsigned long window) const
{
    XWindowAttributes attributes;
    // False for an unmapped or unviewable window, and also when the attribute query fails.
    return display != nullptr && window != 0 && XGetWindowAttributes (dpy (display), window, &attributes)
        && attributes.map_state == IsViewable;
}

unsigned long X11Desktop::getRootWindow() const
{
    return display != nullptr ? (unsigned long) DefaultRootWindow (dpy (display)) : 0;
}

juce::Rectangle<int> X11Desktop::getScreenBounds (unsigned long window) const
{
    if (display == nullptr || window == 0)
        return {};

    auto* d = dpy (display);
    XWindowAttributes attributes;
    if (! XGetWindowAttributes (d, window, &attributes))
        return {};

    int x = 0, y = 0;
    ::Window child = 0;
    // The attribute x and y are relative to the parent, so the window's origin is translated into
    // root coordinates instead.
    XTranslateCoordinates (d, window, DefaultRootWindow (d), 0, 0, &x, &y, &child);
    return { x, y, attributes.width, attributes.height };
}

void X11Desktop::moveTo (juce::Point<int> p)
{
    if (display == nullptr)
        return;
    auto* d = dpy (display);
    // A delay of CurrentTime (zero) makes XTest deliver the motion at once.
    XTestFakeMotionEvent (d, DefaultScreen (d), p.x, p.y, CurrentTime);
    XSync (d, False);
}

void X11Desktop::button (int x11Button, bool down)
{
    if (display == nullptr)
        return;
    XTestFakeButtonEvent (dpy (display), (unsigned) x11Button, down ? True : False, CurrentTime);
    XSync (dpy (display), False);
}

bool X11Desktop::keysym (unsigned long sym, bool down)
{
    if (display == nullptr || sym == NoSymbol)
        return false;
    auto* d = dpy (display);
    const auto code = XKeysymToKeycode (d, sym);
    // Keycode 0 means no key in the current keymap produces this keysym.
    if (code == 0)
        return false;

    // The symbol sits on the shifted level of its key when the plain level gives another one.
    const bool needsShift = XkbKeycodeToKeysym (d, code, 0, 0) != sym && XkbKeycodeToKeysym (d, code, 0, 1) == sym;
    const auto shift = XKeysymToKeycode (d, XK_Shift_L);

    // Shift goes down before the key on a press and comes up after it on a release, so each press
    // and release pair brackets the key.
    if (needsShift && down)
        XTestFakeKeyEvent (d, shift, True, CurrentTime);
    XTestFakeKeyEvent (d, code, down ? True : False, CurrentTime);
    if (needsShift && ! down)
        XTestFakeKeyEvent (d, shift, False, CurrentTime);
    XSync (d, False);
    return true;
}

bool X11Desktop::key (const juce::String& keysymName, bool down)
{
    return keysym (XStringToKeysym (keysymName.toRawUTF8()), down);
}

bool X11Desktop::character (juce::juce_wchar c, bool down)
{
    // Both line-ending characters type Return, so "\r\n" presses it twice.
    if (c == '\n' || c == '\r')
        return key ("Return", down);
    if (c == '\t')
        return key ("Tab", down);
    // Latin-1 characters are their own keysyms.
    return c >= 0x20 && c <= 0xff && keysym ((unsigned long) c, down);
}
} // namespace lumetra::host
