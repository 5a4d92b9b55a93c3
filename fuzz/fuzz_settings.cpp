// The settings files as a user (or another program) may leave them: any bytes in the editor's
// "TALV OSKA.settings", read the way an opening editor reads it, and the same bytes as the
// standalone program's own settings file. Every editor value reads inside its range; the
// standalone keeps only the keys JUCE's window uses, a device setup JUCE's own parser reads as
// one and a state JUCE decodes within its size. The writing side: after one value is set, the file
// written is read back with every value the first read kept; and the input's first bytes, set as
// a text value into both files, read back as the text the files carry (content/XmlText).

#include "FuzzSupport.h"
#include "editor/EditorSettings.h"
#include "editor/StandaloneSettings.h"
#include "content/XmlText.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) EditorSettings::maxFileBytes * 2)
        return 0;

    const auto standaloneFile = fuzz::writeInput (StandaloneSettings::defaultFile(), data, size);
    juce::StringPairArray standaloneKept;
    {
        StandaloneSettings settings (standaloneFile);
        const auto& all = settings.getAllProperties();
        for (const auto& key : all.getAllKeys())
            FUZZ_CHECK (key == "audioSetup" || key == "filterState" || key == "shouldMuteInput"
                        || key == "lastStateFile" || key == "windowX" || key == "windowY");
        if (settings.containsKey ("audioSetup"))
        {
            const auto setup = settings.getXmlValue ("audioSetup");
            FUZZ_CHECK (setup != nullptr && setup->hasTagName ("DEVICESETUP"));
        }
        if (settings.containsKey ("filterState"))
        {
            juce::MemoryBlock state;
            FUZZ_CHECK (state.fromBase64Encoding (settings.getValue ("filterState")));
            FUZZ_CHECK (state.getSize() <= (size_t) maxStateBytes + 9);
        }
        standaloneKept = all;
        settings.setValue ("windowX", 42);
    }
    {
        StandaloneSettings again (standaloneFile);
        FUZZ_CHECK (again.getIntValue ("windowX") == 42);
        for (const auto& key : standaloneKept.getAllKeys())
            FUZZ_CHECK (key == "windowX" || again.getValue (key) == standaloneKept[key]);
    }

    const auto file = EditorSettings::settingsFile();
    file.getParentDirectory().createDirectory();
    FUZZ_CHECK (file.replaceWithData (data, size));

    juce::StringArray editorKept;
    {
        EditorSettings settings;
        const int skin = settings.skin();
        const float scale = settings.scale();
        const int page = settings.harpPage();
        FUZZ_CHECK (skin == 0 || skin == 1);
        FUZZ_CHECK (std::isfinite (scale) && scale >= 0.7f && scale <= 1.75f);
        FUZZ_CHECK (page >= 0 && page <= 3);
        FUZZ_CHECK (settings.text ("random").length() <= 4096);
        editorKept = { juce::String (skin), juce::String (scale), juce::String ((int) settings.harpView()),
                 settings.text ("random"), settings.text ("reset") };
        settings.setHarpPage (2);
    }
    {
        EditorSettings again;
        FUZZ_CHECK (again.harpPage() == 2);
        const juce::StringArray now { juce::String (again.skin()), juce::String (again.scale()),
                                      juce::String ((int) again.harpView()), again.text ("random"), again.text ("reset") };
        FUZZ_CHECK (now == editorKept);
    }

    // The input's first bytes as a text the program writes: a path or a device name.
    const auto* bytes = reinterpret_cast<const char*> (data);
    const juce::String text (juce::CharPointer_UTF8 (bytes), juce::CharPointer_UTF8 (bytes + std::min (size, (size_t) 2048)));
    const auto carried = xmlCarriedText (text);
    {
        EditorSettings settings;
        settings.setText ("reset", text);
    }
    {
        const bool fits = propertyFits (EditorSettings::keys(), "reset", text);
        FUZZ_CHECK (EditorSettings().text ("reset") == (fits ? carried.substring (0, 4096) : juce::String()));
    }
    {
        StandaloneSettings settings (standaloneFile);
        settings.setValue ("lastStateFile", text);
    }
    {
        StandaloneSettings again (standaloneFile);
        const bool fits = propertyFits (StandaloneSettings::keys(), "lastStateFile", text);
        FUZZ_CHECK (again.getValue ("lastStateFile") == (fits ? carried : juce::String()));
        FUZZ_CHECK (again.getIntValue ("windowX") == 42);
    }
    return 0;
}
