#pragma once

#include <juce_core/juce_core.h>

// The XML form in which juce::PropertiesFile stores its values ("PROPERTIES", one "VALUE" per key
// with "name" and "val", or the value's own XML as a child element), read with the safe XML reader
// (content/SafeXml) and written byte for byte as juce::PropertiesFile writes it. No byte of the
// file and no value reaches juce::XmlDocument: juce::PropertiesFile parses the file with it when
// it is created, and every value again when it saves.

// The values of the file, read as juce::PropertiesFile reads them: a VALUE's first child element
// written on one line, else its "val" attribute; keys in file order, a later one replacing an
// earlier one. False (and nothing read) when the file is missing, larger than maxBytes, or not a
// well-formed PROPERTIES document.
bool readPropertiesXml (const juce::File& file, juce::int64 maxBytes, juce::StringPairArray& into);

// Writes the values as juce::PropertiesFile does (a value that is an XML document as a child
// element), through a temporary file that then replaces the old one. False when it could not.
bool writePropertiesXml (const juce::File& file, const juce::StringPairArray& values);
