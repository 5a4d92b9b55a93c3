/*
 * Builds the rule sets that stored states and preset files are parsed against. Each is assembled
 * once, on the first call, child rules before the elements that list them.
 */
#include "processor/StateSchema.h"
#include "processor/MidiMap.h"
#include "content/PresetFiles.h"
#include "content/StateText.h"

namespace
{
    // An "id" can make such an element count as an entry too, so both entry attributes must be let
    // through.
    std::vector<std::string> withEntry (std::vector<std::string> names)
    {
        names.push_back ("id");
        names.push_back ("value");
        return names;
    }
}

const XmlSchema& stateSchema()
{
    static const XmlSchema s = []
    {
        XmlSchema x ({ maxStateBytes, 8192, 16384 });
        const auto param = x.element ("PARAM", { "id", "value" });
        const auto entry = x.anyElement ("PARAM", { "id", "value" }, "id");
        const auto material = x.element ("MATERIAL", withEntry (materialAttributeNames()));
        const auto harp = x.element ("HARP", withEntry (harpAttributeNames()));
        const auto map = MidiMap::addSchemaRules (x);
        const auto settings = x.element ("MIDI_SETTINGS", { "channel", "programChange", "thru", "outChannel" });
        x.accept (x.element ("TALV_OSKA", { "presetName", "factory", "version" }, { param, entry, material, harp, map, settings }));
        // setStateInformation restores the MIDI parts whatever the root's type, so a foreign root
        // still lets them through.
        x.accept (x.anyElement ("OTHER", {}, nullptr, { map, settings }));
        return x;
    }();
    return s;
}

const XmlSchema& morvatekPresetSchema()
{
    static const XmlSchema s = []
    {
        XmlSchema x ({ maxMorvatekPresetBytes, 16384, 65536 });
        // These are the harp's attribute names, not the ones the stored state's MATERIAL uses.
        const auto material = x.element ("MATERIAL", withEntry (harpAttributeNames()));
        const auto entry = x.anyElement ("ENTRY", { "id", "value" }, "id");
        x.accept (x.element ("TALV_MORVATEK", {}, { material, entry }));
        return x;
    }();
    return s;
}
