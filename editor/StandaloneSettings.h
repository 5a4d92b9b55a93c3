#pragma once

#include <juce_core/juce_core.h>

// The standalone program's own settings (audio and MIDI devices, the state of the instance, the
// last state file): the file JUCE's standalone window keeps, in the place and form JUCE gives it
// ("TALV OSKA.settings" in ~/.config on Linux, in the application-data folder's "TALV OSKA" on
// Windows; juce::PropertiesFile's XML form). It comes from outside, so it is read with the safe
// XML reader (content/PropertiesXml) instead of juce::PropertiesFile: an unreadable file gives
// the defaults and stays until the next write replaces it.
//
// JUCE's window reads the device setup with PropertySet::getXmlValue, which hands the stored
// text to juce::XmlDocument: a device setup read from the file is kept only when every name in
// it is a plain one (ASCII letters, digits, '_', '-', ':', '.'), and then as JUCE writes it, so
// JUCE's parser meets only text of its own writer's making. Every change is written at once.
class StandaloneSettings : public juce::PropertySet
{
public:
    static constexpr juce::int64 maxFileBytes = 64 * 1024 * 1024;   // the state is stored inside

    explicit StandaloneSettings (const juce::File& file = defaultFile());

    static juce::File defaultFile();

    // A device setup as read from a file, made safe for juce::XmlDocument as above; empty when
    // it is dropped.
    static juce::String deviceSetupFromFile (const juce::String& stored);

protected:
    void propertyChanged() override;

private:
    juce::File file;
};
