#include "support/QuietApplication.h"

#include <gtest/gtest.h>

namespace
{
    juce::JUCEApplicationBase* createTestApplication() { return new QuietApplication ("TALV OSKA window tests"); }
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::JUCEApplicationBase::createInstance = &createTestApplication;
    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();

    // The editor names a step again 300 ms after each release: let such timers run before the
    // process ends, so none is left pending (and reported as a leak) at exit.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (400);
    return result;
}
