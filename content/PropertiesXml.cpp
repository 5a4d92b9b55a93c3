#include "content/PropertiesXml.h"
#include "content/XmlWriter.h"

#include <unordered_map>

void acceptPropertiesFile (XmlSchema& schema, std::initializer_list<int> valueElements)
{
    const auto value = schema.element ("VALUE", { "name", "val" }, valueElements);
    schema.accept (schema.element ("PROPERTIES", {}, { value }));
}

std::optional<std::vector<StoredProperty>> readPropertiesXml (const juce::File& file, const XmlSchema& schema)
{
    const auto xml = readXmlFileSafely (file, schema);
    if (xml == nullptr || ! xml->hasTagName ("PROPERTIES"))
        return std::nullopt;

    std::vector<StoredProperty> values;
    std::unordered_map<juce::String, size_t> index;
    for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
    {
        const auto name = e->getStringAttribute ("name");
        if (name.isEmpty())
            continue;

        StoredProperty p { name, {}, {} };
        if (auto* child = e->getFirstChildElement())
            p.element = std::make_shared<juce::XmlElement> (*child);
        else
            p.text = e->getStringAttribute ("val");

        const auto [at, added] = index.emplace (name, values.size());
        if (added)
            values.push_back (std::move (p));
        else
            values[at->second] = std::move (p);
    }
    return values;
}

namespace
{
    // The value as the elements it is written as: when its key keeps elements and its text is a
    // document element the key's schema accepts (as the schema keeps it); else null, and the
    // value is written as its "val" text.
    std::unique_ptr<juce::XmlElement> valueElement (const PropertyKey& key, const juce::String& value)
    {
        return key.elements != nullptr ? parseXmlSafely (value, *key.elements) : nullptr;
    }

    // A VALUE element as the file holds it: the value's element, or its text.
    void addValue (juce::XmlElement& doc, const PropertyKey& key, const juce::String& value,
                   std::unique_ptr<juce::XmlElement> element)
    {
        auto* e = doc.createNewChildElement ("VALUE");
        e->setAttribute ("name", juce::String (key.name));
        if (element != nullptr)
            e->addChildElement (element.release());
        else
            e->setAttribute ("val", value);
    }

    // The size of the file holding only this value. A value held as its text is not written for
    // this: the file with an empty "val" is, and the text is counted as the writer escapes it.
    // "val" is the VALUE's last attribute and the writer wraps a line of attributes only before
    // an attribute, so the text's length moves nothing else: the count is exact. A value held as
    // elements (a device setup, at most a few tens of kB) is written.
    juce::int64 writtenBytes (const PropertyKey& key, const juce::String& value, const juce::XmlElement* element)
    {
        juce::XmlElement doc ("PROPERTIES");
        if (element != nullptr)
        {
            addValue (doc, key, {}, std::make_unique<juce::XmlElement> (*element));
            return (juce::int64) xmlText (doc, false).size();
        }
        addValue (doc, key, {}, nullptr);
        return (juce::int64) (xmlText (doc, false).size() + xmlEscapedSize (value, true));
    }

    const PropertyKey* find (const std::vector<PropertyKey>& keys, const juce::String& name)
    {
        for (const auto& k : keys)
            if (name == k.name)
                return &k;
        return nullptr;
    }
}

juce::int64 writtenPropertyBytes (const PropertyKey& key, const juce::String& value)
{
    return writtenBytes (key, value, valueElement (key, value).get());
}

bool propertyFits (const std::vector<PropertyKey>& keys, const juce::String& name, const juce::String& value)
{
    const auto* key = find (keys, name);
    return key != nullptr && writtenPropertyBytes (*key, value) <= key->maxBytes;
}

bool writePropertiesXml (const juce::File& file, const juce::StringPairArray& values, const std::vector<PropertyKey>& keys)
{
    // Each value's text is escaped once, into the file: its size is counted, not written, before.
    juce::XmlElement doc ("PROPERTIES");
    for (int i = 0; i < values.size(); ++i)
    {
        const auto* key = find (keys, values.getAllKeys()[i]);
        if (key == nullptr)
            continue;
        const auto& value = values.getAllValues()[i];
        auto element = valueElement (*key, value);
        if (writtenBytes (*key, value, element.get()) <= key->maxBytes)
            addValue (doc, *key, value, std::move (element));
    }
    return writeXmlFile (file, doc);
}
