#pragma once

#include "content/PropertiesXml.h"

// The editor settings file ("skin", "scale", "harpView", "harpPage", "random", "reset"): one
// object for the whole process, shared by every open editor through
// juce::SharedResourcePointer, so two editors never overwrite each other's values with stale
// copies. It is read when the first editor opens and dropped when the last one closes.
//
// The file lies in the user's configuration folder: on Linux "$XDG_CONFIG_HOME/Quenlaw" (else
// "~/.config/Quenlaw"), on Windows the application-data folder's "Quenlaw". When it is absent,
// one left in "~/Quenlaw" by an earlier version is read instead (and left where it is); the
// next write goes to the new place.
//
// The file comes from outside: it is read with the safe XML reader (content/SafeXml) in the
// form juce::PropertiesFile stores as XML, and used only when it is a small, well-formed
// PROPERTIES document; anything else (damaged XML, a huge file, JUCE's binary form) counts as
// unreadable and gives the defaults. Only the six keys are kept, each as its "val" text (a value
// held as elements, which no writer here makes, is dropped), and each only when it fits its
// budget as written. An unreadable file is left as it is:
// only the next write replaces it. A value of the wrong type or out of range reads as its default
// or is clamped; every writer saves at once, in juce::PropertiesFile's XML form, by our own
// writer. No byte of the file, nor any value read from it, reaches juce::XmlDocument or JUCE's
// XML writer.
class EditorSettings
{
public:
    // Each key's value may take maxValueBytes as written (the file holding it alone,
    // content/PropertiesXml): a value over it is not read, and not written. Six such values stay
    // inside the file's cap, so every file written is read back whole. A full file is a few
    // hundred bytes.
    static constexpr juce::int64 maxValueBytes = 8 * 1024;
    static constexpr juce::int64 maxFileBytes = 64 * 1024;

    EditorSettings();
    ~EditorSettings();

    static juce::File settingsFile();

    // Where versions before this one kept the file on Linux ("~/Quenlaw"); empty elsewhere.
    static juce::File earlierSettingsFile();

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

    // What the editor reads of the file (content/SafeXml): the other keys and any element
    // inside a VALUE are dropped.
    static const XmlSchema& schema();

    // The six keys, each with maxValueBytes, all kept as text.
    static const std::vector<PropertyKey>& keys();

private:
    juce::String stored (const juce::String& key, bool& present) const;
    void setValue (const juce::String& key, const juce::String& value);

    juce::StringPairArray values { false };   // key names are case-sensitive

    JUCE_DECLARE_NON_COPYABLE (EditorSettings)
};
