/*
 * Loads the standalone program's settings from an XML file read under a schema, and writes them
 * back when a property changes. The constructor passes each entry through the check for its key
 * and puts what passes into the property map; propertyChanged() later writes that map out. The
 * table from keys() serves both directions, so reader and writer hold to the same budgets. The
 * device setup rules are likewise shared by both schemas, so a setup has one accepted shape inside
 * the file and alone.
 */
#include "editor/StandaloneSettings.h"
#include "content/PropertiesXml.h"
#include "content/XmlWriter.h"

#include <juce_data_structures/juce_data_structures.h>

namespace
{
    // The device setup as JUCE's device manager writes and reads it.
    int addDeviceSetupRules (XmlSchema& s)
    {
        const auto input = s.element ("MIDIINPUT", { "name", "identifier" });
        return s.element ("DEVICESETUP",
                          { "deviceType", "audioOutputDeviceName", "audioInputDeviceName", "audioDeviceName",
                            "audioDeviceRate", "audioDeviceBufferSize", "audioDeviceInChans", "audioDeviceOutChans",
                            "defaultMidiOutput", "defaultMidiOutputDevice" },
                          { input });
    }

    constexpr XmlSchema::Limits limits { StandaloneSettings::maxFileBytes, 1024, 4096 };

    // A channel mask as JUCE writes one: binary digits, one per channel.
    bool isChannelMask (const juce::String& text)
    {
        // The length is tested first, so an overlong mask is turned down before its characters are
        // scanned.
        return text.length() <= 1024 && text.containsOnly ("01");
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

const XmlSchema& StandaloneSettings::fileSchema()
{
    static const XmlSchema s = []
    {
        XmlSchema x (limits);
        // The rules go into x itself, and the number they return names the DEVICESETUP rule within
        // x, so it means nothing to another schema.
        acceptPropertiesFile (x, { addDeviceSetupRules (x) });
        return x;
    }();
    return s;
}

const XmlSchema& StandaloneSettings::deviceSetupSchema()
{
    static const XmlSchema s = []
    {
        XmlSchema x (limits);
        x.accept (addDeviceSetupRules (x));
        return x;
    }();
    return s;
}

juce::String StandaloneSettings::deviceSetupText (const juce::XmlElement& stored)
{
    if (! stored.hasTagName ("DEVICESETUP"))
        return {};

    juce::XmlElement setup (stored);
    // A bad mask costs only its own attribute; the rest of the setup is kept.
    for (const auto* mask : { "audioDeviceInChans", "audioDeviceOutChans" })
        if (setup.hasAttribute (mask) && ! isChannelMask (setup.getStringAttribute (mask)))
            setup.removeAttribute (mask);

    int inputs = 0;
    for (auto* child = setup.getFirstChildElement(); child != nullptr;)
    {
        // Taken before the child can be deleted. With 130 inputs, the 129th and 130th are removed.
        auto* next = child->getNextElement();
        if (++inputs > maxMidiInputs)
            setup.removeChildElement (child, true);
        child = next;
    }
    return juce::String::fromUTF8 (xmlText (setup, true, false).c_str());
}

bool StandaloneSettings::isStoredState (const juce::String& value)
{
    const auto dot = value.indexOfChar ('.');
    const auto size = value.substring (0, dot);
    // A missing '.' gives -1 and a leading one 0, so both fail here. At most eight digits keep the
    // arithmetic below within range.
    if (dot < 1 || dot > 8 || ! size.containsOnly ("0123456789"))
        return false;
    const auto bytes = size.getLargeIntValue();
    if (bytes > maxStateBytes + 9)   // the block: the text and nine bytes around it
        return false;
    const auto characters = value.substring (dot + 1);
    // Six bits go into a character, rounded up: 10 bytes are 80 bits, and (80 + 5) / 6 gives 14
    // characters.
    return characters.length() == (int) ((bytes * 8 + 5) / 6)
           && characters.containsOnly (".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+");
}

StandaloneSettings::StandaloneSettings (const juce::File& f) : juce::PropertySet (false), file (f)
{
    const auto read = readPropertiesXml (file, fileSchema());
    if (! read.has_value())
        return;

    // Taken as read: nothing to write back. At most one of each key is left (content/PropertiesXml).
    auto& properties = getAllProperties();
    // Sets the map entry directly, because setValue() would call propertyChanged() and write the
    // file in the middle of loading it.
    auto keep = [&] (const juce::String& key, const juce::String& value)
    {
        if (propertyFits (keys(), key, value))
            properties.set (key, value);
    };
    for (const auto& p : *read)
    {
        if (p.key == "audioSetup")
        {
            // An entry holding plain text instead of an element gives an empty string and is
            // dropped.
            const auto setup = p.element != nullptr ? deviceSetupText (*p.element) : juce::String();
            if (setup.isNotEmpty())
                keep (p.key, setup);
        }
        else if (p.key == "filterState")
        {
            if (isStoredState (p.text))
                keep (p.key, p.text);
        }
        else if (p.key == "shouldMuteInput" || p.key == "lastStateFile" || p.key == "windowX" || p.key == "windowY")
        {
            keep (p.key, p.text);
        }
    }
}

const std::vector<PropertyKey>& StandaloneSettings::keys()
{
    static const std::vector<PropertyKey> b {
        { "filterState", maxStateValueBytes },
        { "audioSetup", maxSetupValueBytes, &deviceSetupSchema() },
        { "lastStateFile", maxPathValueBytes },
        { "shouldMuteInput", maxSmallValueBytes },
        { "windowX", maxSmallValueBytes },
        { "windowY", maxSmallValueBytes },
    };
    return b;
}

void StandaloneSettings::propertyChanged()
{
    writePropertiesXml (file, getAllProperties(), keys());
}
