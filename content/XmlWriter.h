#pragma once

#include <juce_core/juce_core.h>

#include <string>

// Writes an XML tree as text in exactly the form juce::XmlElement::writeTo gives it: the UTF-8
// declaration, then either the default layout (a blank line after the declaration, two spaces of
// indentation per level, attributes wrapped once a line of them passes 60 characters, CR LF line
// ends) or everything on one line; every character outside JUCE's small plain set written as a
// reference. Files written before and after read and compare byte for byte the same.
//
// Unlike JUCE 7.0.5's own writer, it writes any tree on one line: that one passes a null line end
// to strlen for an element that follows text and holds a child, so a tree that came from outside
// is never handed to it. And a character the files cannot carry (content/XmlText: a surrogate,
// anything past U+10FFFF, bytes that are no UTF-8) is written as U+FFFD, where JUCE's writer
// writes a reference that XML, so the program's own reader, refuses: every file, state and preset
// the program writes goes through this writer.
std::string xmlText (const juce::XmlElement& element, bool oneLine, bool withDeclaration = true);

// The number of bytes xmlText writes for this text as an attribute's value (inAttribute) or as an
// element's text, counted by the same escaping without writing it.
size_t xmlEscapedSize (const juce::String& text, bool inAttribute);

// Writes the tree in the default layout to a temporary file beside the file, which then replaces
// it, creating its folder. False when it could not.
bool writeXmlFile (const juce::File& file, const juce::XmlElement& element);
