// The MIDI map file as a user may leave it: any bytes in "MIDI Map.xml", read the way a new
// instance reads it. The links stay in range, and the map written back reads to the same links.

#include "FuzzSupport.h"
#include "content/SafeXml.h"

namespace
{
    std::unique_ptr<MidiMap> makeMap()
    {
        static TalvOskaProcessor* owner = new TalvOskaProcessor();   // parameters for the map; lives on
        std::vector<juce::RangedAudioParameter*> list (owner->towerParams, owner->towerParams + kTowerParamCount);
        list.insert (list.end(), owner->harpParams, owner->harpParams + kHarpParamCount);
        return std::make_unique<MidiMap> (std::move (list), "TALV OSKA FUZZ");
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (juce::int64) MidiMap::maxFileBytes + 16)
        return 0;

    static auto map = makeMap();
    const auto file = map->midiMapFile();
    file.getParentDirectory().createDirectory();
    FUZZ_CHECK (file.replaceWithData (data, size));

    for (auto& l : map->link)
        l.store (0);
    if (auto xml = readXmlFileSafely (file, MidiMap::fileSchema()))
        map->readMidiMap (juce::ValueTree::fromXml (*xml), false);

    fuzz::checkMidiMap (*map);
    const auto links = map->currentLinks();
    for (const auto& l : links)
        FUZZ_CHECK (! midiTargetName (l.target).isEmpty() || l.target >= midiActionBase);

    // Saved and read again: the same links, apart from action numbers that name nothing.
    map->saveMidiMap();
    auto again = makeMap();
    if (auto xml = readXmlFileSafely (file, MidiMap::fileSchema()))
        again->readMidiMap (juce::ValueTree::fromXml (*xml), false);
    const auto back = again->currentLinks();
    FUZZ_CHECK (back.size() == links.size());
    for (size_t i = 0; i < back.size(); ++i)
        FUZZ_CHECK (back[i].channel == links[i].channel && back[i].cc == links[i].cc && back[i].target == links[i].target);
    return 0;
}
