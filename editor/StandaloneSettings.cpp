#include "editor/StandaloneSettings.h"
#include "content/PropertiesXml.h"
#include "content/SafeXml.h"

#include <juce_data_structures/juce_data_structures.h>

namespace
{
    bool isPlainName (const juce::String& name)
    {
        return name.isNotEmpty()
               && name.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-:.");
    }

    bool namesArePlain (const juce::XmlElement& e)
    {
        if (e.isTextElement())
            return true;
        if (! isPlainName (e.getTagName()))
            return false;
        for (int i = 0; i < e.getNumAttributes(); ++i)
            if (! isPlainName (e.getAttributeName (i)))
                return false;
        for (auto* child : e.getChildIterator())
            if (! namesArePlain (*child))
                return false;
        return true;
    }
}

juce::File StandaloneSettings::defaultFile()
{
    // The options of JUCE's own standalone application; getDefaultFile reads nothing.
    juce::PropertiesFile::Options options;
    options.applicationName = "TALV OSKA";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
   #if JUCE_LINUX || JUCE_BSD
    options.folderName = "~/.config";
   #else
    options.folderName = "";
   #endif
    return options.getDefaultFile();
}

juce::String StandaloneSettings::deviceSetupFromFile (const juce::String& stored)
{
    const auto xml = parseXmlSafely (stored);
    if (xml == nullptr || ! namesArePlain (*xml))
        return {};
    return xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

StandaloneSettings::StandaloneSettings (const juce::File& f) : juce::PropertySet (false), file (f)
{
    juce::StringPairArray values;
    if (! readPropertiesXml (file, maxFileBytes, values))
        return;

    if (values.containsKey ("audioSetup"))
    {
        const auto setup = deviceSetupFromFile (values["audioSetup"]);
        if (setup.isEmpty())
            values.remove ("audioSetup");
        else
            values.set ("audioSetup", setup);
    }

    getAllProperties().addArray (values);   // taken as read: nothing to write back
}

void StandaloneSettings::propertyChanged()
{
    writePropertiesXml (file, getAllProperties());
}
