#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The editor settings file ("skin", "scale", "harpView", "harpPage", "random", "reset"): one
// object for the whole process, shared by every open editor through
// juce::SharedResourcePointer, so two editors never overwrite each other's values with stale
// copies. It is read when the first editor opens and dropped when the last one closes.
//
// The file comes from outside: it is read only when it is a small, well-formed PROPERTIES
// document; anything else (damaged XML, a huge file, JUCE's binary form) counts as
// unreadable, is removed and gives the defaults. A value of the wrong type or out of range
// reads as its default or is clamped; every writer saves at once.
class EditorSettings
{
public:
    static constexpr juce::int64 maxFileBytes = 64 * 1024;

    EditorSettings();
    ~EditorSettings();

    static juce::PropertiesFile::Options options();
    static juce::File settingsFile();

    // The underlying file (never null once constructed).
    juce::PropertiesFile& file() { return *properties; }

    // Readers with their defaults and clamps.
    int skin() const;                 // 1 (SPACE) unless the stored value is 0
    float scale() const;              // 1.0, clamped to 0.7 .. 1.75; not finite: 1.0
    bool harpView() const;            // false
    int harpPage() const;             // 0, clamped to 0 .. 3
    juce::String text (const juce::String& key) const;   // "random", "reset": empty

    // Writers: set the value and save the file at once when it changed.
    void setSkin (int skin);
    void setScale (double scale);
    void setHarpView (bool shown);
    void setHarpPage (int page);
    void setText (const juce::String& key, const juce::String& value);

    // The readers' rules on a stored text, for tests.
    static int skinFromText (const juce::String& stored, bool present);
    static float scaleFromText (const juce::String& stored, bool present);
    static int harpPageFromText (const juce::String& stored, bool present);
    static bool harpViewFromText (const juce::String& stored, bool present);

private:
    juce::String stored (const juce::String& key, bool& present) const;
    void saveNow();

    std::unique_ptr<juce::PropertiesFile> properties;

    JUCE_DECLARE_NON_COPYABLE (EditorSettings)
};
