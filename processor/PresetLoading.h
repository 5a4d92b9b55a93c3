#pragma once

#include <juce_core/juce_core.h>

class TalvOskaProcessor;

// User preset files on the processor (message thread). Factory presets and TALV MORVATEK
// presets load through the processor's own loadFactoryPreset and importMorvatekPreset.

// Saves the current sound as a user preset where the SAVE dialog returned chosen: renames the
// held preset after the file (no undo step, also when the write fails) and writes the stored
// state tree there. Returns the status text, "SAVED  |  ..." or "NOT SAVED  |  ...".
juce::String saveUserPreset (TalvOskaProcessor& processor, const juce::File& chosen);

// Loads a user preset file as one undo step. False, with nothing changed, when the file cannot
// be read, is too large, is no XML, holds a document type, or is not rooted in "TALV_OSKA".
bool loadUserPreset (TalvOskaProcessor& processor, const juce::File& file);
