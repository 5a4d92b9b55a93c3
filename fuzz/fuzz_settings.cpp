// The editor settings file as a user (or another program) may leave it: any bytes in
// "TALV OSKA.settings", read the way an opening editor reads it. Every value reads inside its
// range, and a value written afterwards reads back from a good file.

#include "FuzzSupport.h"
#include "editor/EditorSettings.h"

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
