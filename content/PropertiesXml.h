#pragma once

#include "content/SafeXml.h"

#include <optional>
#include <vector>

// The XML form in which juce::PropertiesFile stores its values ("PROPERTIES", one "VALUE" per key
// with "name" and "val", or the value's own XML as a child element), read with the safe XML
// reader (content/SafeXml) and written byte for byte as juce::PropertiesFile writes it. No byte
// of the file and no value reaches juce::XmlDocument or JUCE's XML writer: juce::PropertiesFile
// parses the file with the one when it is created, and every value again when it saves, and
// writes values held as elements with the other.

// Adds the rules of a properties file to a format's schema, with the rules of the elements a
// VALUE may hold as its value (none: every value is its "val" text), and accepts its document
// element.
void acceptPropertiesFile (XmlSchema& schema, std::initializer_list<int> valueElements = {});

struct StoredProperty
{
    juce::String key;
    juce::String text;                          // "val", when no element is kept
    std::shared_ptr<juce::XmlElement> element;  // the VALUE's first child element the schema keeps
};

// The values of the file, read as juce::PropertiesFile reads them: a VALUE's first child element,
// else its "val" attribute; a later key replaces an earlier one (found in a hash map), keys in the
// order first met. Nothing when the file is missing, too large, or not a PROPERTIES document the
// schema accepts.
std::optional<std::vector<StoredProperty>> readPropertiesXml (const juce::File& file, const XmlSchema& schema);

// Writes the values as juce::PropertiesFile does, through a temporary file that then replaces the
// old one: a value whose text is a document element that valueSchema accepts is written as that
// element (as kept by valueSchema), every other value as its "val" text. False when it could not.
bool writePropertiesXml (const juce::File& file, const juce::StringPairArray& values, const XmlSchema* valueSchema);
