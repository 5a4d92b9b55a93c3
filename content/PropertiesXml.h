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

// A key the file keeps: what its value may take, as the size of the file that would hold that
// value alone as writePropertiesXml writes it (escaping, indentation and line ends counted), and,
// for a value kept as elements rather than as its "val" text, the schema of those elements. A file
// of values that each fit their budgets is never larger than the sum of the budgets, so a format
// whose file cap is at least that sum reads back every file it writes.
struct PropertyKey
{
    const char* name;
    juce::int64 maxBytes;
    const XmlSchema* elements = nullptr;
};

// The size of the file that would hold this value of the key alone, exactly as writePropertiesXml
// would write it; a value held as its text is counted, not written.
juce::int64 writtenPropertyBytes (const PropertyKey& key, const juce::String& value);

// Whether the value fits its key's budget; a key the list does not name fits none.
bool propertyFits (const std::vector<PropertyKey>& keys, const juce::String& name, const juce::String& value);

// Writes the values as juce::PropertiesFile does, through a temporary file that then replaces the
// old one: a value of a key with elements whose text is a document element that schema accepts is
// written as that element (as the schema keeps it), every other value as its "val" text. A value
// that does not fit its key's budget, or whose key the list does not name, is left out (that one
// value, not the file), so the file's reader never refuses what was written. False when the file
// could not be written.
bool writePropertiesXml (const juce::File& file, const juce::StringPairArray& values, const std::vector<PropertyKey>& keys);
