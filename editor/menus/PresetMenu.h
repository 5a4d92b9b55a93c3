#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class TalvOskaProcessor;

// The preset menu as plain data, the popup menu made from it, and what its items, the NEXT and
// PREV keys and the sibling chooser do. The editor only shows menus and choosers and the texts
// these functions return.

namespace PresetMenuIds
{
    // Factory entry i is item i + 1; user file j is 1000 + j; sibling file j is 3000 + j.
    constexpr int factoryBase = 1;
    constexpr int userBase = 1000;
    constexpr int chooseMorvatek = 2999;
    constexpr int morvatekBase = 3000;
}

struct PresetMenuItem
{
    int id = 0;
    juce::String name;
    bool ticked = false;
};

struct PresetMenuGroup
{
    juce::String name;
    std::vector<PresetMenuItem> items;
    bool ticked = false;
};

struct PresetMenuModel
{
    std::vector<PresetMenuItem> tower;        // under the header "THE TOWER"
    std::vector<PresetMenuGroup> harpGroups;  // under the header "THE HARP", in group order
    std::vector<PresetMenuItem> user;         // "MY PRESETS", only shown when not empty
    std::vector<PresetMenuItem> morvatek;     // "FROM TALV MORVATEK", its files then the chooser item
};

// The harp groups in menu order.
const juce::StringArray& harpPresetGroups();

// A factory item is ticked when it is the current program and the preset still carries its name.
PresetMenuModel buildPresetMenuModel (int currentProgram, const juce::String& presetName,
                                      const juce::Array<juce::File>& userFiles,
                                      const juce::Array<juce::File>& morvatekFiles);

juce::PopupMenu createPresetMenu (const PresetMenuModel& model);

// The factory index NEXT (+1) or PREV (-1) goes to from current, wrapping around the list.
int steppedPresetIndex (int current, int step, int count);

// What a chosen menu item leads to: a status text (empty for none), or the sibling chooser.
struct PresetMenuOutcome
{
    juce::String status;
    bool openMorvatekChooser = false;
};

// Carries out the chosen item id on the file lists the menu was built from.
PresetMenuOutcome handlePresetMenuResult (TalvOskaProcessor& processor, int id,
                                          const juce::Array<juce::File>& userFiles,
                                          const juce::Array<juce::File>& morvatekFiles);

// NEXT and PREV: loads the factory preset step away from the current one; returns the status.
juce::String stepFactoryPreset (TalvOskaProcessor& processor, int step);

// A file picked in the sibling chooser: imports it; returns the status, empty when the result
// is no file.
juce::String importChosenMorvatekPreset (TalvOskaProcessor& processor, const juce::File& file);

// The status texts of preset loads.
juce::String factoryPresetStatus (const juce::String& name);
juce::String morvatekPresetStatus (const juce::String& name);
