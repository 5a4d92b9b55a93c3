#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>

#include "content/SafeXml.h"

#include <atomic>
#include <unordered_map>
#include <cstdint>
#include <vector>

// MIDI targets: 0..82 tower parameters, 83..151 harp parameters (index - 83 in the harp table),
// midiActionBase + n the actions below.
constexpr int midiActionBase = 100000;

namespace MidiAction
{
    enum : int { random = 0, nextPreset = 1, previousPreset = 2, bob = 3, single = 4, count = 5 };
}

// One linked controller: channel 1..16, controller 0..127 and its MIDI target.
struct MidiLink
{
    int32_t channel = 1;
    int32_t cc = 0;
    int32_t target = 0;
};

// The links from MIDI controllers to controls and actions, one slot per channel and controller:
// slot = (channel - 1) * 128 + controller. Each slot holds target + 1, or 0 for no link.
// The audio thread reads a controller's slot with one atomic load; the message thread edits the
// slots, reads and writes the file "MIDI Map.xml" and keeps it in the stored state.
class MidiMap
{
public:
    static constexpr int numSlots = 2048;
    static constexpr juce::int64 maxFileBytes = 1 << 20;   // a full map is about 130 kB

    // The MIDI_MAP element as the map reads it, added to a format's schema (the map file's own,
    // the stored state's): the links, whatever their tag, with the four attributes read.
    static int addSchemaRules (XmlSchema& schema);

    // The map file's schema: at most 4096 elements and 16384 attributes (a full map has 2049 and
    // 6144).
    static const XmlSchema& fileSchema();

    MidiMap (std::vector<juce::RangedAudioParameter*> parameterList, juce::String productTitle);

    // The map file: Music folder / "Quenlaw" / title / "MIDI Map.xml". Nothing is created.
    juce::File midiMapFile() const;

    // Replaces the links by those of a MIDI_MAP tree; any other tree changes nothing.
    // With save, the file is written afterwards.
    void readMidiMap (const juce::ValueTree& tree, bool save);

    // The MIDI_MAP tree of the current links, one LINK child per linked slot in slot order.
    juce::ValueTree writeMidiMap() const;

    // Writes the file, creating its folders. A failure leaves the file as it was, unreported.
    void saveMidiMap() const;

    // The linked slots in slot order.
    std::vector<MidiLink> currentLinks() const;

    // MIDI learn from the menus (message thread): the next controller moved links to the armed
    // target; cancelling disarms it. Forgetting clears every link of one target, or all links,
    // and saves the file.
    void armLearn (int target) noexcept { learnTarget.store (target); }
    void cancelLearn() noexcept { learnTarget.store (-1); }
    void forgetTarget (int target);
    void forgetAll();

    // Index = MIDI target; entries may be null where a parameter is absent.
    const std::vector<juce::RangedAudioParameter*> params;
    const juce::String title;

    std::atomic<int> link[numSlots];
    uint8_t lastValue[numSlots] = {};              // audio thread only
    std::atomic<int> learnTarget { -1 };
    std::atomic<int> lastLearned { 0 };            // slot + 1 of the link just learned
    std::atomic<int> pendingAction { -1 };
    std::atomic<int> pendingProgram { -1 };

private:
    std::unordered_map<juce::String, int> targetOfId;   // the index in params of each id, once a map is read

    JUCE_DECLARE_NON_COPYABLE (MidiMap)
};

// The display name of a MIDI target; empty for a number that names nothing.
juce::String midiTargetName (int target);
