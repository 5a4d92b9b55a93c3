#include "editor/look/Fonts.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Runs every test with JUCE initialised (a message manager on this thread), as a host would.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;

    // The program draws text only under the editor's look, whose default face is the embedded
    // Saira. A test that paints a page or panel without an editor gets JUCE's own look instead:
    // it is given the same face, so the default font means one face all through the run. JUCE
    // 7.0.5 keeps the texts it laid out last (128 for each way of drawing text) for the whole
    // process, keyed on the font's name, style and size but not its face: a text laid out in the
    // system's face by one test would otherwise be drawn, glyphs of one face at the places of the
    // other, by a later test that draws the same text in Saira (and the other way round).
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (talv::oska::sharedSairaTypeface());

    return RUN_ALL_TESTS();
}
