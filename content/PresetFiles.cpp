#include "content/PresetFiles.h"
#include "content/FileNameBytes.h"
#include "content/XmlText.h"

namespace
{
    constexpr size_t presetExtensionBytes = 5;   // ".oska"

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
        if (hasExtension (file, extension.toRawUTF8()) && nameOfFile (file).isNotEmpty())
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
    // The characters juce::File::createLegalFileName removes. Its cut to 128 characters is not
    // taken: a name of a listed file is longer at times, and saving it must find that file again.
    // A name is cut to the bytes that fit with the extension instead.
    juce::String legal;
    for (auto c : presetName.removeCharacters ("\"#@,;:<>*^|?\\/"))
        if (c >= 0x20 && c != 0x7f)
            legal += juce::String::charToString (c);

    legal = legal.trimCharactersAtStart ("~. \t").trimCharactersAtEnd (". \t");
    legal = leadingBytes (legal, maxFileNameBytes - presetExtensionBytes, ". \t");
    return legal.isEmpty() ? juce::String ("PRESET") : legal;
}

juce::File suggestedPresetFile (const juce::File& folder, const juce::String& presetName)
{
    // Built from the folder's own path: the stem holds no separator, so it names a child.
    const juce::File named (folder.getFullPathName() + juce::File::getSeparatorString()
                            + presetFileStem (presetName) + ".oska");
    if (named.exists())
        return named;

    for (const auto& file : listPresetFiles (folder, ".oska"))
        if (nameOfFile (file) == presetName)
            return file;
    return named;
}

juce::File presetSaveTarget (const juce::File& chosen)
{
    // Read from the path's bytes (content/XmlText): JUCE's own file name functions can cut a name
    // that is no UTF-8 in the wrong place.
    if (hasExtension (chosen, ".oska"))
        return chosen;

    const auto target = chosen.withFileExtension ("oska");
    if (target == chosen || ! target.exists())
        return target;

    // The name was short enough to exist; with a number it may no longer fit: the stem is then
    // cut, so the number and the extension stay.
    const auto stem = target.getFileNameWithoutExtension();
    for (int n = 2; n < 10000; ++n)
    {
        const auto number = " (" + juce::String (n) + ")";
        const auto numbered = target.getSiblingFile (leadingBytes (stem, maxFileNameBytes - presetExtensionBytes - bytesOf (number), ". \t")
                                                     + number + ".oska");
        if (! numbered.exists())
            return numbered;
    }
    return target.getNonexistentSibling (true);
}
