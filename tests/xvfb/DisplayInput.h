#pragma once

// Input that comes from the X server itself, as a person's mouse and keyboard would send it: the
// XTEST extension moves the pointer and presses buttons and keys at screen positions, and the
// server delivers the events to whatever window is there, a plug-in's embedded window included.
// Kept apart from JUCE's headers: X11's macros (KeyPress, None, Bool) clash with JUCE's names.
namespace DisplayInput
{
    // True when the display answers and has the XTEST extension.
    bool available();

    // Moves the pointer to a screen position.
    void moveTo (int x, int y);

    // Presses (down = true) or releases mouse button 1 (left) or 3 (right) where the pointer is.
    void button (int number, bool down);

    // Gives the keyboard focus to the root window, as a window manager does when a click lands
    // outside every window (there is none here to do it).
    void focusRoot();

    // How many windows deep the innermost mapped window at a screen position lies below the root
    // (1 for a top-level window, more for the windows embedded in it).
    int depthAt (int x, int y);

    // The number of windows on the display, at every depth (a plug-in's own windows included).
    int windowCount();

    // Types one key (an X keysym, e.g. 'z') with Ctrl held when asked.
    void typeKey (unsigned long keysym, bool withControl);
}
