/*
 * Loads factory, imported and user presets into the processor and saves user presets. A load first
 * gathers its values in plain arrays, then applies them to the parameters and to held under one
 * named undo step, and last forgets the original that RANDOM remembers. Files are read and checked
 * before the step begins, so a refused file changes nothing. The current harp values have to be
 * read before new ones are applied, because keepHarpValues needs both sets.
 */
#include "processor/PresetLoading.h"
#include "processor/TalvOskaProcessor.h"
#include "content/FactoryList.h"
#include "content/HarpPresets.h"
#include "content/PresetFiles.h"
#include "content/PresetValues.h"
#include "content/SafeXml.h"
#include "content/StateText.h"
#include "content/TowerPresets.h"
#include "content/XmlText.h"
#include "content/XmlWriter.h"
#include "processor/StateSchema.h"

namespace
{
    // The numbers are the plain values of the instrument parameter, which is read and written
    // through them.
    enum Instrument { theTower = 0, theHarp = 1, towerIntoHarp = 2 };

    int currentInstrument (const TalvOskaProcessor& p)
    {
        return (int) p.towerRaw[TowerIndex::instrument]->load();
    }

    // A harp sound needs the harp to be heard: under THE TOWER the instrument becomes THE HARP.
    void bringInTheHarp (TalvOskaProcessor& p)
    {
        // Both of these already sound the harp, so the parameter is left alone and the host hears
        // of no change.
        if (currentInstrument (p) == theHarp || currentInstrument (p) == towerIntoHarp)
            return;
        auto* param = p.towerParams[TowerIndex::instrument];
        param->beginChangeGesture();
        // The host is given the normalised value, hence the conversion from the plain one; the
        // gesture calls around it mark a complete edit.
        param->setValueNotifyingHost (param->convertTo0to1 ((float) theHarp));
        param->endChangeGesture();
    }
}

void TalvOskaProcessor::loadFactoryPreset (int index)
{
    const auto& list = factoryList();
    // An index outside the list returns before the undo step begins, so nothing changes.
    if (! juce::isPositiveAndBelow (index, (int) list.size()))
        return;

    const auto& entry = list[(size_t) index];

    // The copy must be taken before any field of held is edited: addHeldStep gets it at the end as
    // the state to compare with or return to.
    const Held before = held;
    beginUndoStep ("PRESET  " + entry.name);

    // Read now because applying the tower values below overwrites the instrument parameter.
    const int instrument = currentInstrument (*this);
    float current[kHarpParamCount];
    currentHarpValues (current);

    // A negative tower index marks a harp entry, and harpIndex then picks the preset. This branch
    // leaves the tower's material and clip in held as they are.
    if (entry.towerIndex < 0)
    {
        const auto& preset = harpPresets()[(size_t) entry.harpIndex];
        float values[kHarpParamCount];
        // Works on a copy, since the shared preset table must stay unchanged when values are kept
        // from the current harp.
        std::copy (preset.values, preset.values + kHarpParamCount, values);
        keepHarpValues (values, current);
        applyHarpValues (values, false);
        bringInTheHarp (*this);

        held.lanes = preset.lanes;
        held.harpClip.clear();
    }
    else
    {
        const auto& preset = towerPresets()[(size_t) entry.towerIndex];
        // The first tower preset is the initial state: it also resets the harp, which other tower
        // presets leave alone.
        const bool isInit = entry.towerIndex == 0;

        float values[kTowerParamCount];
        std::copy (preset.values, preset.values + kTowerParamCount, values);
        // The instrument stored in the preset is replaced. With 2 current, tower preset 3 keeps 2;
        // with 1 current it gives 0; the initial preset gives 0 in every case.
        values[TowerIndex::instrument] = (float) (instrument == towerIntoHarp && ! isInit ? towerIntoHarp : theTower);
        applyTowerValues (values, false);

        held.material = preset.material;
        held.townFromClip = false;
        held.clip.clear();

        if (isInit)
        {
            float initHarp[kHarpParamCount];
            harpDefaults (initHarp);
            keepHarpValues (initHarp, current);
            applyHarpValues (initHarp, false);
            held.lanes = talv::morvatek::Material();
            held.harpClip.clear();
        }
    }

    held.presetName = entry.name;
    held.factory = index;

    // Writes the parameter changes into this step too: one copy of the parameter state for the
    // whole preset rather than one for each instrument's values.
    addHeldStep (before);
    randomMemory.hasOriginal = false;
    randomMemory.onOriginal = false;
}

bool TalvOskaProcessor::importMorvatekPreset (const juce::File& file)
{
    // Untrusted text: only what the import reads is kept, size and counts capped.
    const auto xml = readXmlFileSafely (file, morvatekPresetSchema());
    if (xml == nullptr)
        return false;

    const auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid() || ! tree.hasType ("TALV_MORVATEK"))
        return false;

    float values[kHarpParamCount];
    // Defaults go in first, so a parameter the file does not mention has a defined value.
    harpDefaults (values);
    readPlainHarpEntries (tree, values);

    float current[kHarpParamCount];
    currentHarpValues (current);
    keepHarpValues (values, current);

    const Held before = held;
    const auto name = nameOfFile (file);
    beginUndoStep ("PRESET  " + name + "  (MORVATEK)");

    applyHarpValues (values);
    bringInTheHarp (*this);

    // The file's material is read into a scratch Held and just the lanes and the harp clip are
    // taken over, so the tower's side of held stays as it was.
    Held scratch;
    readHarp (tree.getChildWithName ("MATERIAL"), scratch);
    held.lanes = scratch.lanes;
    held.harpClip = scratch.harpClip;
    held.presetName = name;

    addHeldStep (before);
    randomMemory.hasOriginal = false;
    randomMemory.onOriginal = false;
    return true;
}

juce::String saveUserPreset (TalvOskaProcessor& processor, const juce::File& chosen)
{
    const auto file = presetSaveTarget (chosen);
    // Renaming comes before the state tree is built, and uses the name of the resolved target
    // rather than of the chosen file.
    processor.renamePreset (nameOfFile (file));

    const auto folder = file.getParentDirectory();
    // Stays false if the tree is invalid, no XML is made or the write fails; all three end in the
    // same NOT SAVED message.
    bool written = false;
    const auto tree = processor.buildStateTree();
    if (tree.isValid())
        if (const auto xml = tree.createXml())
            written = writeXmlFile (file, *xml);

    if (written)
        return "SAVED  |  " + nameOfFile (file).toUpperCase() + "  |  MY PRESETS";
    return "NOT SAVED  |  " + folder.getFullPathName().toUpperCase() + " CANNOT BE WRITTEN";
}

bool loadUserPreset (TalvOskaProcessor& processor, const juce::File& file)
{
    // Untrusted text: only what a preset holds is kept, size and counts capped.
    const auto xml = readXmlFileSafely (file, stateSchema());
    if (xml == nullptr)
        return false;

    const auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid() || ! tree.hasType (processor.parameters.state.getType()))
        return false;

    float tower[kTowerParamCount], harp[kHarpParamCount];
    towerDefaults (tower);
    harpDefaults (harp);
    // Tells whether the file held harp entries; without them the harp parameters and the harp part
    // of held stay untouched below.
    const bool anyHarp = readStateEntries (tree, tower, harp);

    const auto name = nameOfFile (file);
    processor.editHeld ("PRESET  " + name, [&] (Held& held)
    {
        processor.applyTowerValues (tower);

        if (anyHarp)
        {
            float current[kHarpParamCount];
            processor.currentHarpValues (current);
            keepHarpValues (harp, current);
            processor.applyHarpValues (harp);
            readHarp (tree.getChildWithName ("HARP"), held);
        }

        held.presetName = name;
        readMaterial (tree.getChildWithName ("MATERIAL"), held);
    });
    processor.forgetRandomOriginal();
    return true;
}
