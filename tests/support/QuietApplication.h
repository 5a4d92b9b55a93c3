#pragma once

#include <juce_events/juce_events.h>

// A JUCE application that does nothing of its own. Programs that open real windows (the window
// tests, the editor's CPU measurement) run as one: JUCE installs its X error handlers only for
// applications, and a console program would be killed by the first X error.
struct QuietApplication : juce::JUCEApplicationBase
{
    explicit QuietApplication (juce::String applicationName) : name (std::move (applicationName)) {}

    const juce::String getApplicationName() override { return name; }
    const juce::String getApplicationVersion() override { return "1.1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise (const juce::String&) override {}
    void shutdown() override {}
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override {}
    void suspended() override {}
    void resumed() override {}
    void unhandledException (const std::exception*, const juce::String&, int) override {}

    const juce::String name;
};
