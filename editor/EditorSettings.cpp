/*
 * Loads the editor's preferences into a map of plain texts when constructed, and turns a text into
 * a typed value only when a getter asks for it. The typed getters pass through stored() to a
 * static FromText rule that supplies the default or the clamp, so an odd text stays in the map
 * until a setter replaces it. The setters meet in setValue(), which updates the map and writes all
 * of it to settingsFile(). schema() and keys() limit what enters the map from disk.
 */
#include "editor/EditorSettings.h"
#include "content/PropertiesXml.h"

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
        // The sign is already gone, so "-" alone leaves an empty text and "+-5" fails on its
        // second sign. Eighteen digits stay below the 64-bit limit of about 9.22e18, so neither
        // the conversion nor the negation can overflow.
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
        // Digits on either side of the point count together: ".5" and "5." pass, while "-", "."
        // and "e5" stop here.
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

        // The whole text has been checked by now, because getDoubleValue() alone would read
        // "1.5abc" as 1.5. An exponent too large for a double, as in "1e999", is turned away by
        // the finite test.
        const double v = t.getDoubleValue();
        if (! std::isfinite (v))
            return false;
        out = v;
        return true;
    }
}

juce::File EditorSettings::settingsFile()
{
   #if JUCE_LINUX || JUCE_BSD
    // The XDG base directories: $XDG_CONFIG_HOME when it names an absolute path, else ~/.config.
    const auto config = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto folder = config.startsWithChar ('/') ? juce::File (config) : juce::File ("~/.config");
    return folder.getChildFile ("Quenlaw").getChildFile ("TALV OSKA.settings");
   #elif JUCE_WINDOWS
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    return folder == juce::File() ? juce::File() : folder.getChildFile ("Quenlaw").getChildFile ("TALV OSKA.settings");
   #else
    return juce::File ("~/Library/Application Support/Quenlaw/TALV OSKA.settings");
   #endif
}

juce::File EditorSettings::earlierSettingsFile()
{
   #if JUCE_LINUX || JUCE_BSD
    return juce::File ("~/Quenlaw/TALV OSKA.settings");
   #else
    return {};
   #endif
}

// The file as the editor reads it: its six keys, each a plain "val" text. A full file is a few
// hundred bytes.
const XmlSchema& EditorSettings::schema()
{
    static const XmlSchema s = []
    {
        XmlSchema x ({ maxFileBytes, 256, 1024 });
        acceptPropertiesFile (x);
        return x;
    }();
    return s;
}

EditorSettings::EditorSettings()
{
    // An unreadable file gives the defaults and stays as it is until the next write replaces it.
    const auto file = settingsFile();
    const auto earlier = earlierSettingsFile();
    std::optional<std::vector<StoredProperty>> read;
    // The earlier place is tried only when nothing exists at the current one. A current file that
    // can't be read does not fall back to it, so old values never come back in place of a damaged
    // file.
    if (file.exists())
        read = readPropertiesXml (file, schema());
    else if (earlier != juce::File() && earlier.existsAsFile())
        read = readPropertiesXml (earlier, schema());

    if (read.has_value())
        for (const auto& p : *read)
            if (p.element == nullptr && propertyFits (keys(), p.key, p.text))
                values.set (p.key, p.text);
}

// The six keys, each with the same budget.
const std::vector<PropertyKey>& EditorSettings::keys()
{
    static const std::vector<PropertyKey> b = []
    {
        std::vector<PropertyKey> v;
        for (const auto* key : { "skin", "scale", "harpView", "harpPage", "random", "reset" })
            v.push_back ({ key, maxValueBytes });
        return v;
    }();
    // With the present limits this is 6 * 8192 = 49152 against 65536. The 6 is written by hand and
    // does not follow the list above, so a new key needs it raised too.
    static_assert (6 * maxValueBytes <= maxFileBytes, "six values at their budget fit the file's cap");
    return b;
}

EditorSettings::~EditorSettings() = default;

juce::String EditorSettings::stored (const juce::String& key, bool& present) const
{
    // The flag tells a missing key from one stored with an empty text, since both come back as an
    // empty string.
    present = values.containsKey (key);
    return present ? values[key] : juce::String();
}

int EditorSettings::skinFromText (const juce::String& stored, bool present)
{
    // Any whole number but zero gives 1, so "7" and "-3" read as 1 and only a zero such as "0" or
    // "-0" reads as 0.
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
    // "2" gives 1.75 and "0.1" gives 0.7. No NaN reaches the clamp, as readDecimal() refuses it.
    return (float) juce::jlimit (0.7, 1.75, v);
}

int EditorSettings::harpPageFromText (const juce::String& stored, bool present)
{
    juce::int64 v = 0;
    if (! present || ! readWholeNumber (stored, v))
        return 0;
    // Clamped while still 64 bits wide: "4294967296" gives 3, whereas narrowing it to int first
    // would give 0.
    return (int) juce::jlimit ((juce::int64) 0, (juce::int64) 3, v);
}

bool EditorSettings::harpViewFromText (const juce::String& stored, bool present)
{
    if (! present)
        return false;
    const auto t = stored.trim();
    if (t.equalsIgnoreCase ("true"))
        return true;
    // Besides "true", any whole number but zero counts as shown, which covers the "1" that
    // setHarpView() stores. "yes" and "1.0" are not whole numbers and read as false.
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

// Sets the value and writes the file at once when it changed.
void EditorSettings::setValue (const juce::String& key, const juce::String& value)
{
    // Both tests are needed: a missing key looks up as an empty text, so without containsKey() a
    // first empty value would be taken as unchanged and never stored.
    if (values.containsKey (key) && values[key] == value)
        return;
    values.set (key, value);
    writePropertiesXml (settingsFile(), values, keys());
}

void EditorSettings::setSkin (int skin)          { setValue ("skin", juce::String (skin == 0 ? 0 : 1)); }
void EditorSettings::setScale (double scale)     { setValue ("scale", juce::var (scale).toString()); }
void EditorSettings::setHarpView (bool shown)    { setValue ("harpView", juce::var (shown).toString()); }
// Stored as given, since the limits are applied on reading: setHarpPage (9) is kept as "9" and
// harpPage() returns 3. setScale() works the same way.
void EditorSettings::setHarpPage (int page)      { setValue ("harpPage", juce::String (page)); }
void EditorSettings::setText (const juce::String& key, const juce::String& value) { setValue (key, value); }
