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

// What one key's value may take in its file: the size of the file that would hold that value
// alone, as writePropertiesXml writes it (escaping, indentation and line ends counted). A file of
// values that each fit their budgets is never larger than the sum of the budgets, so a format
// whose file cap is at least that sum reads back every file it writes.
struct PropertyBudget
{
    const char* key;
    juce::int64 maxBytes;
};

// The size of the file that would hold this value alone.
juce::int64 writtenPropertyBytes (const juce::String& key, const juce::String& value, const XmlSchema* valueSchema);

// Whether the value fits its key's budget; a key without one fits none.
bool fitsPropertyBudget (const std::vector<PropertyBudget>& budgets, const juce::String& key,
                         const juce::String& value, const XmlSchema* valueSchema);

// Writes the values as juce::PropertiesFile does, through a temporary file that then replaces the
// old one: a value whose text is a document element that valueSchema accepts is written as that
// element (as kept by valueSchema), every other value as its "val" text. A value that does not fit
// its budget is left out (that one value, not the file), so the file's reader never refuses what
// was written. False when it could not be written.
bool writePropertiesXml (const juce::File& file, const juce::StringPairArray& values, const XmlSchema* valueSchema,
                         const std::vector<PropertyBudget>& budgets);
