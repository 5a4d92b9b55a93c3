// A user preset file as a user may leave it: any bytes in a ".oska" file loaded through the user
// preset reader into a processor that holds a sound of its own. A refused file changes nothing
// (held snapshot, parameters, undo history); a loaded one leaves every parameter finite and in
// range, the held snapshot sane and within its caps, takes the file's name, and is one undo step
// that brings the sound before it back.

#include "FuzzSupport.h"
#include "content/PresetFiles.h"
#include "processor/PresetLoading.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;

    auto& p = fuzz::freshProcessor();
    p.loadFactoryPreset (7);   // a sound other than the defaults, so that a change shows
    p.undoManager.clearUndoHistory();
    p.randomMemory.hasOriginal = true;

    const auto file = fuzz::writeInput (userPresetFolder().getChildFile ("FUZZ.oska"), data, size);
    const fuzz::Before before (p);

    if (! loadUserPreset (p, file))
    {
        FUZZ_CHECK (before.unchanged (p));
        FUZZ_CHECK (p.randomMemory.hasOriginal);
        return 0;
    }

    fuzz::checkParameters (p);
    fuzz::checkHeld (p.held);
    FUZZ_CHECK (p.held.presetName == "FUZZ");
    FUZZ_CHECK (! p.randomMemory.hasOriginal);
    FUZZ_CHECK (p.undoManager.getUndoDescriptions().size() == before.undo.size() + 1);

    p.undoStep();
    FUZZ_CHECK (before.sameHeld (p));
    FUZZ_CHECK (before.sameValues (p, 1.0e-5));
    return 0;
}
