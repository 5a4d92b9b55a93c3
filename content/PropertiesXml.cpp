#include "content/PropertiesXml.h"
#include "content/SafeXml.h"

bool readPropertiesXml (const juce::File& file, juce::int64 maxBytes, juce::StringPairArray& into)
{
    auto xml = readXmlFileSafely (file, maxBytes);
    if (xml == nullptr || ! xml->hasTagName ("PROPERTIES"))
        return false;

    for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
    {
        const auto name = e->getStringAttribute ("name");
        if (name.isNotEmpty())
            into.set (name, e->getFirstChildElement() != nullptr
                                ? e->getFirstChildElement()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                : e->getStringAttribute ("val"));
    }
    return true;
}

bool writePropertiesXml (const juce::File& file, const juce::StringPairArray& values)
{
    juce::XmlElement doc ("PROPERTIES");
    for (int i = 0; i < values.size(); ++i)
    {
        auto* e = doc.createNewChildElement ("VALUE");
        e->setAttribute ("name", values.getAllKeys()[i]);
        if (auto child = parseXmlSafely (values.getAllValues()[i]))
            e->addChildElement (child.release());
        else
            e->setAttribute ("val", values.getAllValues()[i]);
    }
    return file != juce::File() && file.getParentDirectory().createDirectory().wasOk() && doc.writeTo (file, {});
}
