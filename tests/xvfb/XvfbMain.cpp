#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Tests that open real windows run as a JUCE application: JUCE installs its X error handlers
// only for applications, and a console program would be killed by the first X error.
namespace
{
    struct TestApplication : juce::JUCEApplicationBase
    {
        const juce::String getApplicationName() override { return "TALV OSKA window tests"; }
        const juce::String getApplicationVersion() override { return "1.1.0"; }
        bool moreThanOneInstanceAllowed() override { return true; }
        void initialise (const juce::String&) override {}
        void shutdown() override {}
        void anotherInstanceStarted (const juce::String&) override {}
        void systemRequestedQuit() override {}
        void suspended() override {}
        void resumed() override {}
        void unhandledException (const std::exception*, const juce::String&, int) override {}
    };

    juce::JUCEApplicationBase* createTestApplication() { return new TestApplication(); }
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
