// The settings files as a user (or another program) may leave them: any bytes in the editor's
// "TALV OSKA.settings", read the way an opening editor reads it, and the same bytes as the
// standalone program's own settings file. Every editor value reads inside its range; the
// standalone keeps only the keys JUCE's window uses, a device setup JUCE's own parser reads as
// one and a state JUCE decodes within its size; a value written afterwards reads back from a
// good file in both.

#include "FuzzSupport.h"
#include "editor/EditorSettings.h"
#include "editor/StandaloneSettings.h"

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
        settings.setValue ("windowX", 42);
    }
    FUZZ_CHECK (StandaloneSettings (standaloneFile).getIntValue ("windowX") == 42);

    const auto file = EditorSettings::settingsFile();
    file.getParentDirectory().createDirectory();
    FUZZ_CHECK (file.replaceWithData (data, size));

    {
        EditorSettings settings;
        const int skin = settings.skin();
        const float scale = settings.scale();
        const int page = settings.harpPage();
        FUZZ_CHECK (skin == 0 || skin == 1);
        FUZZ_CHECK (std::isfinite (scale) && scale >= 0.7f && scale <= 1.75f);
        FUZZ_CHECK (page >= 0 && page <= 3);
        FUZZ_CHECK (settings.text ("random").length() <= 4096);
        (void) settings.harpView();

        settings.setHarpPage (2);
    }

    EditorSettings again;
    FUZZ_CHECK (again.harpPage() == 2);
    return 0;
}
