#pragma once

#include <juce_core/juce_core.h>

// File names the program makes itself (a take's, a suggested preset file's, the temporary file a
// save writes first) are kept within what file systems allow. Linux's allow 255 bytes in a name,
// where JUCE's own caps count characters (File::createLegalFileName keeps 128 of them, up to 512
// bytes); Windows allows 255 UTF-16 units, never more than the UTF-8 bytes of the name, so a name
// within 255 bytes fits on both.
constexpr size_t maxFileNameBytes = 255;

// The bytes the text holds, counted as they are kept: a name from the file system can hold bytes
// that are no UTF-8, which JUCE's own counts would decode first.
size_t bytesOf (const juce::String& text) noexcept;

// The longest start of the text that holds at most maxBytes bytes, cut between two characters:
// never inside a well-formed UTF-8 sequence, nor inside the ill-formed part a reader takes for one
// character (content/XmlText), so a name cut short is never less readable than it was. The bytes
// kept are unchanged; the text itself when it fits. When it was cut, the ASCII characters of
// dropAtCut left at the new end are dropped too (a file name ending in a dot or a space, say).
juce::String leadingBytes (const juce::String& text, size_t maxBytes, const char* dropAtCut = "");

// A file that does not exist yet, for writing what is then moved over file: in the same folder,
// so the move is one rename, and named as juce::TemporaryFile names its files (the name without
// its extension, "_temp", eight hex digits, the extension), with the first part cut short when the
// whole would not fit in maxFileNameBytes. Made from the path's bytes. juce::File() when none was
// found.
juce::File temporaryFileBeside (const juce::File& file);
