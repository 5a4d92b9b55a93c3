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
    juce::XmlElement* addValue (juce::XmlElement& doc, const juce::String& key, const juce::String& value,
                                const XmlSchema* valueSchema)
    {
        auto* e = doc.createNewChildElement ("VALUE");
        e->setAttribute ("name", key);
        if (auto child = valueSchema != nullptr ? parseXmlSafely (value, *valueSchema) : nullptr)
            e->addChildElement (child.release());
        else
            e->setAttribute ("val", value);
        return e;
    }
}

juce::int64 writtenPropertyBytes (const juce::String& key, const juce::String& value, const XmlSchema* valueSchema)
{
    juce::XmlElement doc ("PROPERTIES");
    addValue (doc, key, value, valueSchema);
    return (juce::int64) xmlText (doc, false).size();
}

bool fitsPropertyBudget (const std::vector<PropertyBudget>& budgets, const juce::String& key,
                         const juce::String& value, const XmlSchema* valueSchema)
{
    for (const auto& b : budgets)
        if (key == b.key)
            return writtenPropertyBytes (key, value, valueSchema) <= b.maxBytes;
    return false;
}

bool writePropertiesXml (const juce::File& file, const juce::StringPairArray& values, const XmlSchema* valueSchema,
                         const std::vector<PropertyBudget>& budgets)
{
    juce::XmlElement doc ("PROPERTIES");
    for (int i = 0; i < values.size(); ++i)
    {
        const auto& key = values.getAllKeys()[i];
        const auto& value = values.getAllValues()[i];
        if (fitsPropertyBudget (budgets, key, value, valueSchema))
            addValue (doc, key, value, valueSchema);
    }
    return writeXmlFile (file, doc);
}
