#include "processor/MidiMap.h"

#include "processor/ParameterTables.h"
#include "content/XmlWriter.h"

#include <cmath>
#include <limits>

static const juce::Identifier midiMapType ("MIDI_MAP");
static const juce::Identifier linkType ("LINK");
static const juce::Identifier channelKey ("channel");
static const juce::Identifier ccKey ("cc");
static const juce::Identifier paramKey ("param");
static const juce::Identifier actionKey ("action");

// Integers from the file are read the way JUCE reads them from text (the leading decimal number
// after white space and an optional minus, 0 when there is none), but held to +-1e12 instead of
// wrapping, so that no later sum can overflow. Returns false when the value is not a usable number:
// a non-finite floating value, text spelling one ("nan", "-inf"), or a value that is no number at all.
static constexpr juce::int64 integerLimit = 1000000000000LL;

static bool readIntegerText (const juce::String& text, juce::int64& result)
{
    auto p = text.getCharPointer().findEndOfWhitespace();

    auto afterSign = p;
    if (*afterSign == '-' || *afterSign == '+')
        ++afterSign;
    const auto rest = juce::String (afterSign).substring (0, 3);
    if (rest.equalsIgnoreCase ("nan") || rest.equalsIgnoreCase ("inf"))
        return false;

    const bool negative = *p == '-';
    if (negative)
        ++p;

    juce::int64 value = 0;
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        value = juce::jmin (integerLimit, value * 10 + (c - '0'));

    result = negative ? -value : value;
    return true;
}

static bool readInteger (const juce::var& v, juce::int64& result)
{
    if (v.isString())
        return readIntegerText (v.toString(), result);

    if (v.isInt() || v.isInt64() || v.isBool())
    {
        result = juce::jlimit (-integerLimit, integerLimit, (juce::int64) v);
        return true;
    }

    if (v.isDouble())
    {
        const double d = v;
        if (! std::isfinite (d))
            return false;
        result = (juce::int64) juce::jlimit ((double) -integerLimit, (double) integerLimit, d);
        return true;
    }

    return false;
}

MidiMap::MidiMap (std::vector<juce::RangedAudioParameter*> parameterList, juce::String productTitle)
    : params (std::move (parameterList)), title (std::move (productTitle))
{
    for (auto& l : link)
        l.store (0);
}

int MidiMap::addSchemaRules (XmlSchema& schema)
{
    const auto entry = schema.anyElement ("LINK", { "channel", "cc", "param", "action" });
    return schema.element ("MIDI_MAP", {}, { entry });
}

const XmlSchema& MidiMap::fileSchema()
{
    static const XmlSchema s = []
    {
        XmlSchema x ({ maxFileBytes, 4096, 16384 });
        x.accept (addSchemaRules (x));
        return x;
    }();
    return s;
}

juce::File MidiMap::midiMapFile() const
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory)
        .getChildFile ("Quenlaw")
        .getChildFile (title)
        .getChildFile ("MIDI Map.xml");
}

void MidiMap::readMidiMap (const juce::ValueTree& tree, bool save)
{
    if (! tree.isValid() || ! tree.hasType (midiMapType))
        return;

    for (auto& l : link)
        l.store (0);

    for (const auto& child : tree)
    {
        // A channel or controller that is absent or no usable number takes its default;
        // one out of range is clamped.
        juce::int64 channel = 1, cc = 0;
        if (! readInteger (child.getProperty (channelKey), channel))
            channel = 1;
        if (! readInteger (child.getProperty (ccKey), cc))
            cc = 0;
        channel = juce::jlimit<juce::int64> (1, 16, channel);
        cc = juce::jlimit<juce::int64> (0, 127, cc);

        juce::int64 target = -1;
        if (child.hasProperty (actionKey))
        {
            juce::int64 action = 0;
            if (readInteger (child.getProperty (actionKey), action))
                target = action + midiActionBase;
        }
        else if (child.hasProperty (paramKey))
        {
            // The first parameter of each id, made when a map is first read (most instances
            // never read one).
            if (targetOfId.empty())
                for (size_t i = 0; i < params.size(); ++i)
                    if (params[i] != nullptr)
                        targetOfId.emplace (params[i]->getParameterID(), (int) i);
            const auto found = targetOfId.find (child.getProperty (paramKey).toString());
            if (found != targetOfId.end())
                target = found->second;
        }

        // The slot holds target + 1, which must fit an int. A negative action can land below the
        // actions on a number that names no parameter either: such a link would do nothing and
        // could not be written back.
        if (target < 0 || target >= std::numeric_limits<int>::max()
            || (target < midiActionBase && target >= (juce::int64) params.size()))
            continue;

        link[(channel - 1) * 128 + cc].store ((int) target + 1);
    }

    if (save)
        saveMidiMap();
}

std::vector<MidiLink> MidiMap::currentLinks() const
{
    std::vector<MidiLink> links;
    for (int slot = 0; slot < numSlots; ++slot)
    {
        const int v = link[slot].load();
        if (v > 0)
            links.push_back ({ slot / 128 + 1, slot % 128, v - 1 });
    }
    return links;
}

juce::ValueTree MidiMap::writeMidiMap() const
{
    juce::ValueTree tree (midiMapType);

    for (const auto& l : currentLinks())
    {
        juce::ValueTree entry (linkType);
        entry.setProperty (channelKey, l.channel, nullptr);
        entry.setProperty (ccKey, l.cc, nullptr);

        if (l.target >= midiActionBase)
            entry.setProperty (actionKey, l.target - midiActionBase, nullptr);
        else if ((size_t) l.target < params.size() && params[(size_t) l.target] != nullptr)
            entry.setProperty (paramKey, params[(size_t) l.target]->getParameterID(), nullptr);

        tree.appendChild (entry, nullptr);
    }

    return tree;
}

void MidiMap::saveMidiMap() const
{
    const auto file = midiMapFile();
    if (file.getParentDirectory().createDirectory().failed())
        return;

    // Written through a temporary file that then replaces the old one, so a failed write
    // leaves the previous map intact. Every number is an integer, so no locale is involved.
    if (auto xml = writeMidiMap().createXml())
        writeXmlFile (file, *xml);
}

void MidiMap::forgetTarget (int target)
{
    for (int s = 0; s < numSlots; ++s)
        if (link[s].load() == target + 1)
            link[s].store (0);
    saveMidiMap();
}

void MidiMap::forgetAll()
{
    for (auto& slot : link)
        slot.store (0);
    saveMidiMap();
}

juce::String midiTargetName (int target)
{
    const auto& tower = towerSpecs();
    const auto& harp = harpSpecs();

    if (target >= 0 && target < kTowerParamCount && (size_t) target < tower.size())
        return tower[(size_t) target].name;

    if (target >= kTowerParamCount && target < kParamCount && (size_t) (target - kTowerParamCount) < harp.size())
        return "HARP " + harp[(size_t) (target - kTowerParamCount)].name;

    if (target < midiActionBase)
        return {};

    switch (target - midiActionBase)
    {
        case MidiAction::random:         return "RANDOM";
        case MidiAction::nextPreset:     return "NEXT PRESET";
        case MidiAction::previousPreset: return "PREVIOUS PRESET";
        case MidiAction::bob:            return "BOB";
        case MidiAction::single:         return "SINGLE";
        default:                         return {};
    }
}
