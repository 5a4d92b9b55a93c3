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
    // A VALUE element as the file holds it.
    void addValue (juce::XmlElement& doc, const PropertyKey& key, const juce::String& value)
    {
        auto* e = doc.createNewChildElement ("VALUE");
        e->setAttribute ("name", juce::String (key.name));
        if (auto child = key.elements != nullptr ? parseXmlSafely (value, *key.elements) : nullptr)
            e->addChildElement (child.release());
        else
            e->setAttribute ("val", value);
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
    juce::XmlElement doc ("PROPERTIES");
    addValue (doc, key, value);
    return (juce::int64) xmlText (doc, false).size();
}

bool propertyFits (const std::vector<PropertyKey>& keys, const juce::String& name, const juce::String& value)
{
    const auto* key = find (keys, name);
    return key != nullptr && writtenPropertyBytes (*key, value) <= key->maxBytes;
}

bool writePropertiesXml (const juce::File& file, const juce::StringPairArray& values, const std::vector<PropertyKey>& keys)
{
    juce::XmlElement doc ("PROPERTIES");
    for (int i = 0; i < values.size(); ++i)
    {
        const auto* key = find (keys, values.getAllKeys()[i]);
        const auto& value = values.getAllValues()[i];
        if (key != nullptr && writtenPropertyBytes (*key, value) <= key->maxBytes)
            addValue (doc, *key, value);
    }
    return writeXmlFile (file, doc);
}
