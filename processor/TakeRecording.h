#pragma once

#include <juce_core/juce_core.h>

class TalvOskaProcessor;

// TAKE on the message thread: starting arms the current instrument's tap, stopping collects
// what was played and writes it as a take file. Both return the status text.
juce::String startTake (TalvOskaProcessor& processor);

// settleMs: how long to wait after disarming for a block that may still be pushing records.
juce::String stopTake (TalvOskaProcessor& processor, int settleMs = 30);
