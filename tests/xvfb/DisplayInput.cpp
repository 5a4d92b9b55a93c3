/*
 * Sends pointer, button and key events to the X server through XTEST, and walks the server's
 * window tree to answer questions about it. The functions share a single connection. Those that
 * send input finish with a sync, so the server has processed the requests by the time they return.
 * Without a display they do nothing, and the queries return false, 0 or -1, so a caller should ask
 * for availability first.
 */
#include "DisplayInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <vector>

namespace
{
    // One connection of our own, beside JUCE's, opened on first use and kept for the process.
    Display* display()
    {
        // A failed open is kept too: the null pointer stays and no later call tries again.
        static Display* const d = XOpenDisplay (nullptr);
        return d;
    }

    void flush()
    {
        // XSync waits until the server has handled the requests sent so far; False leaves events
        // already queued in place.
        if (auto* d = display())
            XSync (d, False);
    }
}

namespace DisplayInput
{
    bool available()
    {
        int event = 0, error = 0, major = 0, minor = 0;
        return display() != nullptr && XTestQueryExtension (display(), &event, &error, &major, &minor);
    }

    void moveTo (int x, int y)
    {
        if (auto* d = display())
            XTestFakeMotionEvent (d, -1, x, y, CurrentTime);
        flush();
    }

    void button (int number, bool down)
    {
        if (auto* d = display())
            XTestFakeButtonEvent (d, (unsigned int) number, down ? True : False, CurrentTime);
        flush();
    }

    void focusRoot()
    {
        if (auto* d = display())
            XSetInputFocus (d, DefaultRootWindow (d), RevertToPointerRoot, CurrentTime);
        flush();
    }

    int depthAt (int x, int y)
    {
        auto* d = display();
        if (d == nullptr)
            return 0;
        const Window root = DefaultRootWindow (d);
        Window window = root, child = 0;
        int depth = 0, innerX = 0, innerY = 0;
        // Each pass asks which child of the current window holds the point, always starting from
        // root coordinates, so no offsets add up. The walk ends at a window with no child there: a
        // plug-in's window directly inside a top-level one gives 2.
        while (XTranslateCoordinates (d, root, window, x, y, &innerX, &innerY, &child) && child != 0)
        {
            window = child;
            ++depth;
        }
        return depth;
    }

    int windowCount()
    {
        auto* d = display();
        if (d == nullptr)
            return -1;
        int count = 0;
        // Windows still to be visited. The root is a starting point and is not counted itself: two
        // top-level windows, one of them with a child, give 3.
        std::vector<Window> open { DefaultRootWindow (d) };
        while (! open.empty())
        {
            const Window w = open.back();
            open.pop_back();
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int n = 0;
            if (XQueryTree (d, w, &root, &parent, &children, &n) == 0)
                continue;
            count += (int) n;
            // The children are copied into the list before Xlib's array is freed.
            open.insert (open.end(), children, children + n);
            if (children != nullptr)
                XFree (children);
        }
        return count;
    }

    void typeKey (unsigned long keysym, bool withControl)
    {
        auto* d = display();
        if (d == nullptr)
            return;
        // XTEST presses physical keys, so keysyms are first turned into keycodes. Shift is not
        // pressed.
        const auto control = XKeysymToKeycode (d, XK_Control_L);
        const auto key = XKeysymToKeycode (d, (KeySym) keysym);
        if (withControl)
            XTestFakeKeyEvent (d, control, True, CurrentTime);
        XTestFakeKeyEvent (d, key, True, CurrentTime);
        XTestFakeKeyEvent (d, key, False, CurrentTime);
        // Control goes down before the key and must come up after it, or it would stay held for
        // later input.
        if (withControl)
            XTestFakeKeyEvent (d, control, False, CurrentTime);
        flush();
    }
}
