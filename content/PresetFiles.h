#pragma once

#include "content/StateText.h"

// Where user presets and the sibling product's presets live: the Music folder, then "Quenlaw",
// the product's name and "Presets". Neither folder is created here.
juce::File userPresetFolder();
juce::File morvatekPresetFolder();

// Preset files come from outside: larger files are refused unread. A user preset holds a state
// without its MIDI parts (the largest the program writes is well under maxStateBytes); a sibling
// preset holds less (69 harp values and the lanes, a few kilobytes) and gets the same room.
constexpr juce::int64 maxUserPresetBytes = maxStateBytes;
constexpr juce::int64 maxMorvatekPresetBytes = maxStateBytes;

// The most files of one kind the preset menu lists, so that their item ids stay inside their range.
constexpr int maxListedPresetFiles = 1999;

// The files directly in folder whose extension (".oska", ".morvatek") matches in any case and
// whose name (content/XmlText's nameOfFile) is not empty, sorted by name, at most
// maxListedPresetFiles.
juce::Array<juce::File> listPresetFiles (const juce::File& folder, const juce::String& extension);

// A file name (without extension) made from a preset name that always stays inside its folder:
// no path separators, no characters illegal in file names, no control characters, no leading
// "~" or dots (a home folder or a hidden file) and no trailing dots or spaces, cut at a character
// boundary to fit in a file name with ".oska" (content/FileNameBytes). "PRESET" when nothing is
// left.
juce::String presetFileStem (const juce::String& presetName);

// The file the SAVE dialog suggests for a preset name: folder / stem ".oska"; when no such file
// exists but a listed file of the folder carries the name (its own bytes are no UTF-8, so the
// name read from it differs from them), that file, so that saving the preset loaded from it
// replaces it instead of adding a second file of the same name beside it.
juce::File suggestedPresetFile (const juce::File& folder, const juce::String& presetName);

// The file a save goes to when the dialog returned chosen: chosen with the extension "oska".
// When that changed the file and lands on one that already exists (the dialog asked only about
// the file it returned), a numbered sibling that does not exist yet is taken instead, its stem
// cut short where the number would not fit in a file name otherwise. A chosen name too long for
// a file name is kept: writing it fails.
juce::File presetSaveTarget (const juce::File& chosen);
