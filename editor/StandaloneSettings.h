#pragma once

#include "content/PropertiesXml.h"
#include "content/StateText.h"

// The standalone program's own settings (audio and MIDI devices, the state of the instance, the
// last state file, the window's place): the file JUCE's standalone window keeps, in the place and
// form JUCE gives it ("TALV OSKA.settings" in ~/.config on Linux, in the application-data
// folder's "TALV OSKA" on Windows; juce::PropertiesFile's XML form). It comes from outside, so it
// is read with the safe XML reader (content/PropertiesXml) instead of juce::PropertiesFile: an
// unreadable file gives the defaults and stays until the next write replaces it.
//
// Only the keys JUCE's window uses are kept, each checked before JUCE sees it:
// - "audioSetup", the device setup, which JUCE reads with PropertySet::getXmlValue (so with
//   juce::XmlDocument) and hands to its device manager: only the attributes and MIDI inputs the
//   device manager reads are kept, channel masks only as short strings of 0 and 1 (JUCE parses
//   them digit by digit into a growing number, at a cost that grows with the square of their
//   length), at most maxMidiInputs inputs, and the tree is written back into text by our own
//   writer, so JUCE's parser meets only well-formed text of a few known names.
// - "filterState", the instance's state in JUCE's base-64 form, which JUCE decodes with
//   MemoryBlock::fromBase64Encoding: that trusts the length written before the '.' (it sizes the
//   block from it, so a huge or negative one asks for gigabytes), so the value is kept only in
//   exactly the form JUCE writes, for a state no larger than the state itself may be.
// - "shouldMuteInput", "lastStateFile", "windowX", "windowY" as they are.
// Each only when it fits its budget as written. Every change is written at once, by our own writer.
class StandaloneSettings : public juce::PropertySet
{
public:
    // Each key's value may take its budget as written (the file holding it alone,
    // content/PropertiesXml): a value over it is not read, and not written. The state's budget
    // holds the largest state the processor reads (content/StateText) in JUCE's base-64 form; the
    // path's holds any path of up to maxPathBytes, each byte written as at most 8 bytes (a byte
    // that is no UTF-8 is written as "&#65533;"); the file's cap is the sum of the budgets, so
    // every file written is read back whole.
    static constexpr juce::int64 maxPathBytes = 4096;   // Linux's PATH_MAX, its terminating zero included
    static constexpr juce::int64 maxStateValueBytes = ((juce::int64) maxStateBytes + 9) * 4 / 3 + 1024;
    static constexpr juce::int64 maxSetupValueBytes = 64 * 1024;
    static constexpr juce::int64 maxPathValueBytes = 8 * maxPathBytes + 1024;
    static constexpr juce::int64 maxSmallValueBytes = 1024;
    static constexpr juce::int64 maxFileBytes = maxStateValueBytes + maxSetupValueBytes + maxPathValueBytes
                                                + 3 * maxSmallValueBytes;
    static constexpr int maxMidiInputs = 128;

    explicit StandaloneSettings (const juce::File& file = defaultFile());

    static juce::File defaultFile();

    // The file's schema, and the device setup's as a document of its own.
    static const XmlSchema& fileSchema();
    static const XmlSchema& deviceSetupSchema();

    // A device setup as read from a file, checked as above and written on one line; empty when
    // it is no device setup.
    static juce::String deviceSetupText (const juce::XmlElement& setup);

    // Whether a value is a state in JUCE's base-64 form ("<size>.<characters>", exactly as many
    // characters as the size needs) of at most maxStateBytes.
    static bool isStoredState (const juce::String& value);

    // The kept keys with their budgets; the device setup is kept as elements, the rest as text.
    static const std::vector<PropertyKey>& keys();

protected:
    void propertyChanged() override;

private:
    juce::File file;
};
