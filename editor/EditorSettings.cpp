#include "editor/EditorSettings.h"
#include "content/SafeXml.h"

#include <cmath>

namespace
{
    // A whole number written plainly: an optional sign and 1 to 18 digits.
    bool readWholeNumber (const juce::String& text, juce::int64& out)
    {
        auto t = text.trim();
        const bool negative = t.startsWithChar ('-');
        if (negative || t.startsWithChar ('+'))
            t = t.substring (1);
        if (t.isEmpty() || t.length() > 18 || ! t.containsOnly ("0123456789"))
            return false;
        out = negative ? -t.getLargeIntValue() : t.getLargeIntValue();
        return true;
    }

    // A finite decimal number written plainly: an optional sign, digits with at most one point,
    // and an optional exponent.
    bool readDecimal (const juce::String& text, double& out)
    {
        const auto t = text.trim();
        if (t.isEmpty() || t.length() > 64)
            return false;

        int i = 0, digits = 0;
        const int n = t.length();
        if (t[i] == '+' || t[i] == '-')
            ++i;
        while (i < n && juce::CharacterFunctions::isDigit (t[i])) { ++i; ++digits; }
        if (i < n && t[i] == '.')
        {
            ++i;
            while (i < n && juce::CharacterFunctions::isDigit (t[i])) { ++i; ++digits; }
        }
        if (digits == 0)
            return false;
        if (i < n && (t[i] == 'e' || t[i] == 'E'))
        {
            ++i;
            if (i < n && (t[i] == '+' || t[i] == '-'))
                ++i;
            int exponentDigits = 0;
            while (i < n && juce::CharacterFunctions::isDigit (t[i])) { ++i; ++exponentDigits; }
            if (exponentDigits == 0)
                return false;
        }
        if (i != n)
            return false;

        const double v = t.getDoubleValue();
        if (! std::isfinite (v))
            return false;
        out = v;
        return true;
    }

    // True when the file may be handed to juce::PropertiesFile: absent, or a small, safely
    // parsed PROPERTIES document.
    bool isReadableSettingsFile (const juce::File& file)
    {
        if (! file.exists())
            return true;
        if (! file.existsAsFile() || file.getSize() > EditorSettings::maxFileBytes)
            return false;
        auto xml = readXmlFileSafely (file, EditorSettings::maxFileBytes);
        return xml != nullptr && xml->hasTagName ("PROPERTIES");
    }
}

juce::PropertiesFile::Options EditorSettings::options()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "TALV OSKA";
    o.folderName = "Quenlaw";
    o.filenameSuffix = "settings";
    o.osxLibrarySubFolder = "Application Support";
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    o.millisecondsBeforeSaving = 3000;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.processLock = nullptr;
    return o;
}

juce::File EditorSettings::settingsFile() { return options().getDefaultFile(); }

EditorSettings::EditorSettings()
{
    const auto file = settingsFile();
    if (! isReadableSettingsFile (file) && file.existsAsFile())
        file.deleteFile();   // unreadable: the defaults apply and the next write replaces it
    properties = std::make_unique<juce::PropertiesFile> (options());
}

EditorSettings::~EditorSettings()
{
    // Every writer has saved already; nothing is left to write.
    properties.reset();
}

juce::String EditorSettings::stored (const juce::String& key, bool& present) const
{
    present = properties->containsKey (key);
    return present ? properties->getValue (key) : juce::String();
}

int EditorSettings::skinFromText (const juce::String& stored, bool present)
{
    juce::int64 v = 1;
    if (! present || ! readWholeNumber (stored, v))
        return 1;
    return v == 0 ? 0 : 1;
}

float EditorSettings::scaleFromText (const juce::String& stored, bool present)
{
    double v = 1.0;
    if (! present || ! readDecimal (stored, v))
        return 1.0f;
    return (float) juce::jlimit (0.7, 1.75, v);
}

int EditorSettings::harpPageFromText (const juce::String& stored, bool present)
{
    juce::int64 v = 0;
    if (! present || ! readWholeNumber (stored, v))
        return 0;
    return (int) juce::jlimit ((juce::int64) 0, (juce::int64) 3, v);
}

bool EditorSettings::harpViewFromText (const juce::String& stored, bool present)
{
    if (! present)
        return false;
    const auto t = stored.trim();
    if (t.equalsIgnoreCase ("true"))
        return true;
    juce::int64 v = 0;
    return readWholeNumber (t, v) && v != 0;
}

int EditorSettings::skin() const        { bool p; const auto s = stored ("skin", p); return skinFromText (s, p); }
float EditorSettings::scale() const     { bool p; const auto s = stored ("scale", p); return scaleFromText (s, p); }
bool EditorSettings::harpView() const   { bool p; const auto s = stored ("harpView", p); return harpViewFromText (s, p); }
int EditorSettings::harpPage() const    { bool p; const auto s = stored ("harpPage", p); return harpPageFromText (s, p); }

juce::String EditorSettings::text (const juce::String& key) const
{
    bool p;
    return stored (key, p).substring (0, 4096);
}

void EditorSettings::saveNow() { properties->saveIfNeeded(); }

void EditorSettings::setSkin (int skin)          { properties->setValue ("skin", skin == 0 ? 0 : 1); saveNow(); }
void EditorSettings::setScale (double scale)     { properties->setValue ("scale", scale); saveNow(); }
void EditorSettings::setHarpView (bool shown)    { properties->setValue ("harpView", shown); saveNow(); }
void EditorSettings::setHarpPage (int page)      { properties->setValue ("harpPage", page); saveNow(); }
void EditorSettings::setText (const juce::String& key, const juce::String& value) { properties->setValue (key, value); saveNow(); }
