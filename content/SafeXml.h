#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reading XML that comes from outside (map files, stored state, preset files).
//
// The text is refused when it holds a DOCTYPE or ENTITY declaration (JUCE's parser expands
// entities from the document type, may read files named there, and can recurse without end on
// an entity that names itself), when its elements nest deeper than maxXmlDepth (the parser,
// ValueTree::fromXml and the element destructor all recurse once per level), when an '&' does not
// start a short reference ending in ';' (not well-formed XML), when a processing
// instruction stands inside an element (the parser can loop for ever on one followed by text),
// when a start tag names an attribute twice (not well-formed XML) or carries more than
// maxXmlAttributes attributes, or when it does not parse. The text is always parsed from memory, so no external entity or
// input source is used.
constexpr int maxXmlDepth = 128;
constexpr int maxXmlAttributes = 4096;

// The document element of the text, or null when the text is refused or does not parse.
std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text);

// Reads a file of UTF-8 XML text (a byte order mark is allowed) and parses it as above.
// Null when the file is missing, not a regular file, larger than maxBytes, unreadable, not valid
// UTF-8, or refused by parseXmlSafely.
std::unique_ptr<juce::XmlElement> readXmlFileSafely (const juce::File& file, juce::int64 maxBytes);
