#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reading XML that comes from outside (map files, stored state, preset files, the editor
// settings file). No byte of it reaches juce::XmlDocument: the text is parsed by expat, a parser
// made for untrusted input, and the juce::XmlElement tree is built from its callbacks.
//
// The text is read as UTF-8 whatever its declaration says. It is refused when it is not
// well-formed XML (expat's rules: an unknown entity, a stray '&', a name given twice in one tag,
// markup left open...), when a processing instruction stands inside the document element (no
// file of ours holds one), when it holds a DOCTYPE or ENTITY declaration (no entity is ever
// expanded and no external file or input source is ever read), when its elements nest deeper
// than maxXmlDepth (ValueTree::fromXml and the element destructor recurse once per level), or
// when a start tag carries more than maxXmlAttributes attributes (adding attributes one by one
// costs the square of their count).
//
// The tree is the one juce::XmlDocument made of the well-formed files this program writes:
// text made only of white space is dropped, other text keeps its white space (a comment inside
// it does not split it), a CDATA section is a text element of its own, character references are
// decoded, and the references to control characters that JUCE writes for them (&#1; ... &#31;,
// which XML 1.0 does not allow) read as those characters.
constexpr int maxXmlDepth = 128;
constexpr int maxXmlAttributes = 4096;

// The document element of the text, or null when the text is refused.
std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text);

// The same for UTF-8 bytes (a byte order mark is allowed); null when they are not valid UTF-8.
std::unique_ptr<juce::XmlElement> parseXmlSafely (const char* utf8, size_t numBytes);

// Reads a file of UTF-8 XML text (a byte order mark is allowed) and parses it as above.
// Null when the file is missing, not a regular file, larger than maxBytes, unreadable, not valid
// UTF-8, or refused by parseXmlSafely.
std::unique_ptr<juce::XmlElement> readXmlFileSafely (const juce::File& file, juce::int64 maxBytes);
