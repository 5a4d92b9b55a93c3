#pragma once

#include <juce_core/juce_core.h>

// The characters the program's XML files carry. Every file is written by content/XmlWriter (each
// character outside a small plain set as a numeric reference) and read by content/SafeXml, which
// takes a reference to any character XML allows and, through stand-ins of its own in the last
// plane's private-use area (U+10FF00 .. U+10FF21), to the control characters and U+FFFE, U+FFFF
// that JUCE writes too. So every character is carried but U+0000, the UTF-16 surrogates
// (U+D800 .. U+DFFF), anything past U+10FFFF and those stand-ins themselves.
bool xmlCarries (juce::juce_wchar c) noexcept;

// The text with every character the files cannot carry, and every byte of its UTF-8 form that
// belongs to no well-formed sequence (an overlong form, an encoded surrogate, a lone continuation
// byte, a cut-short sequence), as U+FFFD. A juce::String keeps the bytes it was made from, so
// a file name, a path or a device name can hold any of these. Text from outside that the program
// writes into a file goes through it, so what is written reads back the same.
juce::String xmlCarriedText (const juce::String& text);

// The bytes of the character that starts at byte i of the n bytes of UTF-8 at s (i < n): a
// well-formed sequence, or the ill-formed part that xmlCarriedText replaces by one U+FFFD (a lone
// byte, or a sequence cut short: 1 to 3 bytes).
size_t utf8CharacterBytes (const char* s, size_t n, size_t i) noexcept;

// The name of a file (without its extension) as the program keeps and writes it: preset and clip
// names come from file names. Taken from the bytes of the path, so a name that is no UTF-8 (a
// Latin-1 name, say) is cut where its bytes say, then made carried.
juce::String nameOfFile (const juce::File& file);

// Whether the file's name ends with the extension (ASCII, with its dot, in any case), read from the
// bytes of the path for the same reason.
bool hasExtension (const juce::File& file, const char* extension);
