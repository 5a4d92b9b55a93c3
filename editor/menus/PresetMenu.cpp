/*
 * Builds the preset menu from the factory list and two file lists, and carries out what is chosen
 * in it. buildPresetMenuModel gives factory and file items an id made of a base and a list index,
 * createPresetMenu turns that model into a popup menu, and handlePresetMenuResult takes the id
 * apart again to load or import. The file arrays passed to both ends must therefore hold the same
 * files in the same order. stepFactoryPreset and importChosenMorvatekPreset reach the processor
 * without a menu id and return the same kind of status text.
 */
#include "editor/menus/PresetMenu.h"
#include "processor/PresetLoading.h"
#include "processor/TalvOskaProcessor.h"
#include "content/FactoryList.h"
#include "content/PresetFiles.h"
#include "content/XmlText.h"

const juce::StringArray& harpPresetGroups()
{
    // A harp entry reaches a submenu only when its category equals one of these strings exactly,
    // so a renamed group must change in the factory list too.
    static const juce::StringArray groups { "CUERDAS", "DEDOS", "SURCOS", "ADORNOS", "TIEMPO",
                                            "ARCO", "DOS MANOS", "CANON", "PULSO" };
    return groups;
}

PresetMenuModel buildPresetMenuModel (int currentProgram, const juce::String& presetName,
                                      const juce::Array<juce::File>& userFiles,
                                      const juce::Array<juce::File>& morvatekFiles)
{
    PresetMenuModel model;
    const auto& list = factoryList();

    auto factoryItem = [&] (int i)
    {
        const auto& entry = list[(size_t) i];
        return PresetMenuItem { PresetMenuIds::factoryBase + i, entry.name,
                                i == currentProgram && presetName == entry.name };
    };

    for (int i = 0; i < (int) list.size(); ++i)
        if (list[(size_t) i].towerIndex >= 0)
            model.tower.push_back (factoryItem (i));

    // Scans the whole list once per group, which keeps list order within each; a group without
    // entries still gets its place.
    for (const auto& group : harpPresetGroups())
    {
        PresetMenuGroup g { group, {}, false };
        for (int i = 0; i < (int) list.size(); ++i)
        {
            const auto& entry = list[(size_t) i];
            if (entry.harpIndex >= 0 && entry.category == group)
            {
                g.items.push_back (factoryItem (i));
                // The tick passes up to the group, so the closed submenu shows where the current
                // preset is.
                g.ticked = g.ticked || g.items.back().ticked;
            }
        }
        model.harpGroups.push_back (std::move (g));
    }

    // The lists are capped, so user ids never reach the chooser item or the sibling ids.
    const int userCount = juce::jmin (userFiles.size(), maxListedPresetFiles);
    for (int j = 0; j < userCount; ++j)
        model.user.push_back ({ PresetMenuIds::userBase + j, nameOfFile (userFiles[j]), false });

    const int morvatekCount = juce::jmin (morvatekFiles.size(), maxListedPresetFiles);
    for (int j = 0; j < morvatekCount; ++j)
        model.morvatek.push_back ({ PresetMenuIds::morvatekBase + j, nameOfFile (morvatekFiles[j]), false });
    // Added even when there are no files, so this submenu is never empty.
    model.morvatek.push_back ({ PresetMenuIds::chooseMorvatek, "LOAD A MORVATEK PRESET...", false });

    return model;
}

juce::PopupMenu createPresetMenu (const PresetMenuModel& model)
{
    auto addItems = [] (juce::PopupMenu& menu, const std::vector<PresetMenuItem>& items)
    {
        for (const auto& item : items)
            menu.addItem (item.id, item.name, true, item.ticked);
    };

    juce::PopupMenu menu;
    menu.addSectionHeader ("THE TOWER");
    addItems (menu, model.tower);

    menu.addSectionHeader ("THE HARP");
    for (const auto& group : model.harpGroups)
    {
        juce::PopupMenu sub;
        addItems (sub, group.items);
        menu.addSubMenu (group.name, sub, true, nullptr, group.ticked);
    }

    menu.addSeparator();

    if (! model.user.empty())
    {
        juce::PopupMenu sub;
        addItems (sub, model.user);
        menu.addSubMenu ("MY PRESETS", sub);
    }

    juce::PopupMenu morvatek;
    addItems (morvatek, model.morvatek);
    menu.addSubMenu ("FROM TALV MORVATEK", morvatek);
    return menu;
}

int steppedPresetIndex (int current, int step, int count)
{
    if (count <= 0)
        return 0;
    // The remainder keeps the sign of the dividend: from 0 with step -1 and count 5 it is -1,
    // which becomes 4; from 4 with step +1 it is 0.
    const int index = (current + step) % count;
    return index < 0 ? index + count : index;
}

juce::String factoryPresetStatus (const juce::String& name)
{
    return "PRESET  |  " + name.toUpperCase() + "  |  UNDO BRINGS BACK WHAT YOU HAD";
}

juce::String morvatekPresetStatus (const juce::String& name)
{
    return "PRESET  |  " + name.toUpperCase() + "  |  FROM TALV MORVATEK, ON THE HARP";
}

PresetMenuOutcome handlePresetMenuResult (TalvOskaProcessor& processor, int id,
                                          const juce::Array<juce::File>& userFiles,
                                          const juce::Array<juce::File>& morvatekFiles)
{
    using namespace PresetMenuIds;
    const int factoryCount = (int) factoryList().size();

    if (id >= factoryBase && id < userBase)
    {
        // The id range is wider than the list: with 40 entries, id 40 loads index 39 and id 41
        // does nothing.
        if (id - factoryBase >= factoryCount)
            return {};
        processor.loadFactoryPreset (id - factoryBase);
        return { factoryPresetStatus (processor.held.presetName) };
    }

    // Nothing loads yet: the flag asks the caller for the chooser, whose file goes to
    // importChosenMorvatekPreset.
    if (id == chooseMorvatek)
        return { {}, true };

    if (id >= userBase && id < chooseMorvatek)
    {
        // An index past the end of a juce::Array yields a default File, which the next test turns
        // into no action.
        const auto file = userFiles[id - userBase];
        if (file == juce::File())
            return {};
        if (loadUserPreset (processor, file))
            return { "PRESET  |  " + nameOfFile (file).toUpperCase() };
        return { "NOT A TALV OSKA PRESET" };
    }

    if (id >= morvatekBase)
    {
        const auto file = morvatekFiles[id - morvatekBase];
        if (file == juce::File())
            return {};
        if (processor.importMorvatekPreset (file))
            return { morvatekPresetStatus (nameOfFile (file)) };
        return { "NOT A TALV MORVATEK PRESET" };
    }

    return {};
}

juce::String stepFactoryPreset (TalvOskaProcessor& processor, int step)
{
    const int count = (int) factoryList().size();
    if (count <= 0)
        return {};
    processor.loadFactoryPreset (steppedPresetIndex (processor.getCurrentProgram(), step, count));
    return factoryPresetStatus (processor.held.presetName);
}

juce::String importChosenMorvatekPreset (TalvOskaProcessor& processor, const juce::File& file)
{
    // A cancelled chooser gives an empty File; that, a folder or a file gone since then all return
    // no text and leave the processor alone.
    if (file == juce::File() || ! file.existsAsFile())
        return {};
    return processor.importMorvatekPreset (file) ? morvatekPresetStatus (nameOfFile (file))
                                                 : juce::String ("NOT A TALV MORVATEK PRESET");
}
