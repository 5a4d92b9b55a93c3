#include "processor/TalvOskaProcessor.h"
#include "processor/MidiMap.h"
#include "content/SafeXml.h"
#include "processor/StateSchema.h"
#include "content/StateText.h"
#include "content/FactoryList.h"
#include "content/XmlWriter.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace
{
    constexpr juce::uint32 stateMagic = 0x21324356;   // "VC2!"

    int clampFactory (int index)
    {
        const int count = (int) factoryList().size();
        return count > 0 ? juce::jlimit (0, count - 1, index) : 0;
    }

    bool readBool (const juce::var& v, bool fallback)
    {
        return v.isVoid() ? fallback : (bool) v;
    }

    // Takes out every child of one type: the first is the one read, a second one (only a damaged
    // state has it) must not stay behind to be written back beside the fresh one.
    void removeChildrenNamed (juce::ValueTree& tree, const juce::Identifier& type)
    {
        for (int i = tree.getNumChildren(); --i >= 0;)
            if (tree.getChild (i).hasType (type))
                tree.removeChild (i, nullptr);
    }

    // Every parameter's spec by its id as the state names it ("harp_" before a harp id).
    const std::unordered_map<juce::String, const ParamSpec*>& specsById()
    {
        static const auto byId = []
        {
            std::unordered_map<juce::String, const ParamSpec*> m;
            for (const auto& s : towerSpecs())
                m.emplace (s.id, &s);
            for (const auto& s : harpSpecs())
                m.emplace (kHarpIdPrefix + s.id, &s);
            return m;
        }();
        return byId;
    }

    // Keeps one PARAM per parameter, the first that names it (the one the parameter state would
    // connect), and drops the others and those naming no parameter: the state keeps what the
    // program knows, and what is written back stays as small as a full state. Every value kept
    // reaches its parameter finite and inside its range: a non-finite value gives the default.
    void keepKnownParams (juce::ValueTree& tree)
    {
        const auto& byId = specsById();
        std::vector<juce::ValueTree> children (tree.begin(), tree.end());
        tree.removeAllChildren (nullptr);

        std::unordered_set<juce::String> named;
        for (auto& child : children)
        {
            const auto id = child.getProperty ("id").toString();
            const auto it = byId.find (id);
            if (it == byId.end() || ! named.insert (id).second)
                continue;
            const auto& spec = *it->second;
            const auto v = child.getProperty ("value");
            // No value at all takes the default, as the parameter state itself would do; written
            // out so that the state saved next holds it.
            double d = v.isVoid() ? (double) spec.defaultValue
                                  : v.isString() ? v.toString().getDoubleValue() : (double) v;
            d = std::isfinite (d) ? juce::jlimit ((double) spec.min, (double) spec.max, d) : (double) spec.defaultValue;
            child.setProperty ("value", d, nullptr);
            tree.appendChild (child, nullptr);
        }
    }
}

juce::ValueTree TalvOskaProcessor::buildStateTree()
{
    auto tree = parameters.copyState();

    tree.setProperty ("presetName", held.presetName, nullptr);
    tree.setProperty ("factory", (int) held.factory, nullptr);
    tree.setProperty ("version", "1.1.0", nullptr);

    // Every PARAM holds its parameter's value as the parameter has it. The parameter state
    // writes a value into its tree only when the parameter moves, so a value restored that the
    // parameter rounded (or already had) would otherwise be saved as it came, and what was
    // saved would depend on the value the instance held before.
    for (auto child : tree)
        if (auto* param = parameters.getParameter (child.getProperty ("id").toString()))
            child.setProperty ("value", (double) param->convertFrom0to1 (param->getValue()), nullptr);

    for (auto child : tree)
        for (const auto& spec : harpSpecs())
            if (spec.kind == ParamKind::momentary && child.getProperty ("id").toString() == kHarpIdPrefix + spec.id)
                child.setProperty ("value", 0.0, nullptr);

    removeChildrenNamed (tree, "MATERIAL");
    removeChildrenNamed (tree, "HARP");
    removeChildrenNamed (tree, "MIDI_MAP");
    removeChildrenNamed (tree, "MIDI_SETTINGS");
    tree.appendChild (writeMaterial (held), nullptr);
    tree.appendChild (writeHarp (held), nullptr);
    return tree;
}

void TalvOskaProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto tree = buildStateTree();
    if (midiMap != nullptr)
        tree.appendChild (midiMap->writeMidiMap(), nullptr);

    juce::ValueTree settings ("MIDI_SETTINGS");
    settings.setProperty ("channel", inChannel.load(), nullptr);
    settings.setProperty ("programChange", programChange.load(), nullptr);
    settings.setProperty ("thru", thru.load(), nullptr);
    settings.setProperty ("outChannel", outChannel.load(), nullptr);
    tree.appendChild (settings, nullptr);

    // The block copyXmlToBinary makes (magic, length, the text on one line, a closing zero),
    // with the text from the project's writer: no character in it is one the reader refuses.
    if (auto xml = tree.createXml())
    {
        const auto text = xmlText (*xml, true);
        destData.setSize (text.size() + 9);
        auto* bytes = static_cast<char*> (destData.getData());
        const auto magic = juce::ByteOrder::swapIfBigEndian (stateMagic);
        const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.size());
        std::memcpy (bytes, &magic, 4);
        std::memcpy (bytes + 4, &length, 4);
        std::memcpy (bytes + 8, text.data(), text.size());
        bytes[text.size() + 8] = 0;
    }
}

void TalvOskaProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // 1. The block: magic, length, UTF-8 XML text. Anything else is ignored.
    if (data == nullptr || sizeInBytes < 9 || sizeInBytes > maxStateBytes + 9)
        return;
    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
        return;
    const auto length = (juce::int64) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length <= 0 || length > 0x7fffffff)
        return;
    const auto available = (size_t) juce::jmin (length, (juce::int64) sizeInBytes - 8);
    const auto textBytes = strnlen (bytes + 8, available);
    // Only what the state holds is kept (processor/StateSchema), within its caps.
    auto xml = parseXmlSafely (bytes + 8, textBytes, stateSchema());
    if (xml == nullptr)
        return;

    // 2.-4. The tree, with the MIDI parts taken out.
    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return;

    const auto map = tree.getChildWithName ("MIDI_MAP");
    removeChildrenNamed (tree, "MIDI_MAP");

    const auto settings = tree.getChildWithName ("MIDI_SETTINGS");
    removeChildrenNamed (tree, "MIDI_SETTINGS");
    if (settings.isValid())
    {
        const auto channel = settings.getProperty ("channel");
        inChannel.store (channel.isVoid() ? 0 : juce::jlimit (0, 16, channel.toString().getIntValue()));
        programChange.store (readBool (settings.getProperty ("programChange"), true));
        thru.store (readBool (settings.getProperty ("thru"), false));
        const auto out = settings.getProperty ("outChannel");
        outChannel.store (out.isVoid() ? 1 : juce::jlimit (1, 16, out.toString().getIntValue()));
    }
    else
    {
        inChannel.store (0);
        programChange.store (true);
        thru.store (false);
        outChannel.store (1);
    }

    // 5. Parameters and the held snapshot, only from a tree of our own type.
    if (tree.hasType (parameters.state.getType()))
    {
        Held restored;
        const auto name = tree.getProperty ("presetName");
        restored.presetName = name.isVoid() ? juce::String ("INIT") : name.toString().substring (0, maxStoredNameLength);
        restored.factory = clampFactory (tree.getProperty ("factory").toString().getIntValue());

        readMaterial (tree.getChildWithName ("MATERIAL"), restored);
        readHarp (tree.getChildWithName ("HARP"), restored);
        removeChildrenNamed (tree, "MATERIAL");
        removeChildrenNamed (tree, "HARP");

        keepKnownParams (tree);

        // A parameter without a PARAM child keeps its value (the parameter state's own rule); the
        // child is added with that value, so the state saved next is complete and restores the
        // same values into any instance.
        auto addMissing = [&tree] (juce::RangedAudioParameter* param)
        {
            if (! tree.getChildWithProperty ("id", param->getParameterID()).isValid())
            {
                juce::ValueTree child ("PARAM");
                child.setProperty ("id", param->getParameterID(), nullptr);
                child.setProperty ("value", param->convertFrom0to1 (param->getValue()), nullptr);
                tree.appendChild (child, nullptr);
                return false;
            }
            return true;
        };
        bool named[kParamCount] = {};
        for (int i = 0; i < kTowerParamCount; ++i)
            named[i] = addMissing (towerParams[i]);
        for (int i = 0; i < kHarpParamCount; ++i)
            named[kTowerParamCount + i] = addMissing (harpParams[i]);

        parameters.replaceState (tree);

        // The parameter state moves a parameter only when its plain value differs from the one
        // restored: a switch or choice a host left between two steps (a raw 0.15 reads as OFF)
        // would keep its raw value. Every parameter the state names gets exactly its value.
        for (int i = 0; i < kParamCount; ++i)
        {
            auto* param = i < kTowerParamCount ? towerParams[i] : harpParams[i - kTowerParamCount];
            if (! named[i])
                continue;
            const auto child = tree.getChildWithProperty ("id", param->getParameterID());
            const float target = param->convertTo0to1 ((float) (double) child.getProperty ("value"));
            if (param->getValue() != target)
                param->setValueNotifyingHost (target);
        }

        held = restored;
        publishMaterial();
        publishLanes();

        // A lane gesture open before the restore belongs to the old state.
        laneEditStart.reset();
        randomMemory.hasOriginal = false;
        randomMemory.onOriginal = false;
        // The values set above reach the parameter state's tree now, not later as an undo step.
        flushParameterState();
        undoManager.clearUndoHistory();
        if (parameterSteps != nullptr)
            parameterSteps->historyMoved();
        announceParameters.store (true);
    }

    // 6. The MIDI links, whatever the tree's type; the map file is written again.
    if (map.isValid() && midiMap != nullptr)
        midiMap->readMidiMap (map, true);
}
