#include "content/PresetFiles.h"
#include "content/PresetValues.h"

#include "processor/SafeXml.h"
#include "processor/StateText.h"
#include "processor/TalvOskaProcessor.h"

namespace
{
    juce::File productFolder (const char* product)
    {
        return juce::File::getSpecialLocation (juce::File::userMusicDirectory)
                   .getChildFile ("Quenlaw").getChildFile (product);
    }
}

juce::File userPresetFolder()
{
    return productFolder ("TALV OSKA").getChildFile ("Presets");
}

juce::File morvatekPresetFolder()
{
    return productFolder ("TALV MORVATEK").getChildFile ("Presets");
}

juce::Array<juce::File> listPresetFiles (const juce::File& folder, const juce::String& extension)
{
    juce::Array<juce::File> files;
    if (! folder.isDirectory())
        return files;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        if (file.getFileExtension().equalsIgnoreCase (extension) && file.getFileNameWithoutExtension().isNotEmpty())
            files.add (file);
    }

    struct ByName
    {
        static int compareElements (const juce::File& a, const juce::File& b)
        {
            const int c = a.getFileName().compareNatural (b.getFileName());
            return c != 0 ? c : a.getFileName().compare (b.getFileName());
        }
    };
    ByName byName;
    files.sort (byName);

    if (files.size() > maxListedPresetFiles)
        files.removeRange (maxListedPresetFiles, files.size() - maxListedPresetFiles);
    return files;
}

juce::String presetFileStem (const juce::String& presetName)
{
    juce::String legal;
    for (auto c : juce::File::createLegalFileName (presetName))
        if (c >= 0x20 && c != 0x7f)
            legal += juce::String::charToString (c);

    legal = legal.trimCharactersAtStart ("~. \t").trimCharactersAtEnd (". \t");
    return legal.isEmpty() ? juce::String ("PRESET") : legal;
}

juce::File suggestedPresetFile (const juce::File& folder, const juce::String& presetName)
{
    // Built from the folder's own path: the stem holds no separator, so it names a child.
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString()
                       + presetFileStem (presetName) + ".oska");
}

juce::File presetSaveTarget (const juce::File& chosen)
{
    const auto target = chosen.withFileExtension ("oska");
    if (target == chosen || ! target.exists())
        return target;

    const auto stem = target.getFileNameWithoutExtension();
    for (int n = 2; n < 10000; ++n)
    {
        const auto numbered = target.getSiblingFile (stem + " (" + juce::String (n) + ").oska");
        if (! numbered.exists())
            return numbered;
    }
    return target.getNonexistentSibling (true);
}

juce::String saveUserPreset (TalvOskaProcessor& processor, const juce::File& chosen)
{
    const auto file = presetSaveTarget (chosen);
    processor.renamePreset (file.getFileNameWithoutExtension());

    const auto folder = file.getParentDirectory();
    bool written = false;
    const auto tree = processor.buildStateTree();
    if (tree.isValid())
        if (const auto xml = tree.createXml())
            written = folder.createDirectory().wasOk() && xml->writeTo (file);

    if (written)
        return "SAVED  |  " + file.getFileNameWithoutExtension().toUpperCase() + "  |  MY PRESETS";
    return "NOT SAVED  |  " + folder.getFullPathName().toUpperCase() + " CANNOT BE WRITTEN";
}

bool loadUserPreset (TalvOskaProcessor& processor, const juce::File& file)
{
    // Untrusted text: size-capped, no document type or entities, nesting bounded.
    const auto xml = readXmlFileSafely (file, maxUserPresetBytes);
    if (xml == nullptr)
        return false;

    const auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid() || ! tree.hasType (processor.parameters.state.getType()))
        return false;

    float tower[kTowerParamCount], harp[kHarpParamCount];
    towerDefaults (tower);
    harpDefaults (harp);
    const bool anyHarp = readStateEntries (tree, tower, harp);

    const auto name = file.getFileNameWithoutExtension();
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
