#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TalvOskaProcessor;

// True when the path ends in ".mid", ".midi" or ".smf", in any letter case.
bool isMidiClipPath (const juce::String& path);

// The menu of what a dropped clip becomes (item ids: 1 town, 2 bells, 10..13 card of ringer
// A..D, 20..23 ringer A..D, 30 the harp's lanes).
juce::PopupMenu createClipMenu (const juce::String& clipName);

struct ClipMenuOutcome
{
    juce::String status;          // empty: nothing to show
    bool showHarpFirstPage = false;
};

// Carries out the chosen item for the file (0 or an unknown id: nothing).
ClipMenuOutcome handleClipMenuResult (TalvOskaProcessor& processor, const juce::File& file, int id);

// The harp clip chooser's result: nothing for a cancelled chooser or anything but an existing file.
ClipMenuOutcome importChosenHarpClip (TalvOskaProcessor& processor, const juce::File& result);
