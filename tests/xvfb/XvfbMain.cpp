#include "support/QuietApplication.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    juce::JUCEApplicationBase* createTestApplication() { return new QuietApplication ("TALV OSKA window tests"); }
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::JUCEApplicationBase::createInstance = &createTestApplication;
    juce::ScopedJuceInitialiser_GUI juce;

    // The tests' mouse events go in through the windows' peers; the display's own pointer starts
    // at the screen's centre, inside the windows, where the display would send them enter and move
    // events of its own, without buttons, that can land in the middle of a test's drag. It waits
    // in the screen's far corner instead, outside every window and menu the tests open.
    const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds (false);
    juce::Desktop::setMousePosition (screen.getBottomRight() - juce::Point<int> (1, 1));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    const int result = RUN_ALL_TESTS();

    // The editor names a step again 300 ms after each release: let such timers run before the
    // process ends, so none is left pending (and reported as a leak) at exit.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (400);
    return result;
}
