#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Runs every test with JUCE initialised (a message manager on this thread), as a host would.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
