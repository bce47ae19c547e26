// A virtual X server without a window manager lacks the atoms that JUCE only looks up
// (_NET_WM_WINDOW_TYPE, WM_PROTOCOLS, ...); JUCE then sets a window property under atom 0 and the
// server's error ends the process. Interning them before any window opens stands in for the
// window manager. The connection stays open until the process exits: the server forgets its atoms
// when its last client leaves.
#include <dlfcn.h>
#include <initializer_list>

namespace
{
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

        if (x11 == nullptr)
            return;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));

        if (openDisplay == nullptr || internAtom == nullptr)
            return;

        closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
        display = openDisplay (nullptr);

        if (display == nullptr)
            return;

        for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                            "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN",
                            "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_NORMAL",
                            "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_NET_WM_ALLOWED_ACTIONS", "_MOTIF_WM_HINTS" })
            internAtom (display, name, 0); // a round trip each: interned once it returns
    }

    ~WindowManagerAtoms()
    {
        if (display != nullptr && closeDisplay != nullptr)
            closeDisplay (display);
    }

    using CloseDisplay = int (*) (void*);
    CloseDisplay closeDisplay = nullptr;
    void* display = nullptr;
};

const WindowManagerAtoms windowManagerAtoms;
} // namespace
