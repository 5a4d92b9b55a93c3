// The standalone program's settings file written as JUCE's standalone window has it written: one
// value set (a state saved, loaded or reset, the window moved, the program quit) and the whole
// file written at once, on the message thread. The row holds the largest file the program writes:
// a saved sound at its budget's size (the largest state JUCE's form allows), a device setup and
// the path of the last state file.

#include "content/StateText.h"
#include "editor/StandaloneSettings.h"
#include "tests/support/TempHome.h"
#include "tests/support/StoredState.h"

#include <benchmark/benchmark.h>

static void BM_StandaloneSettingsWrite (benchmark::State& state)
{
    TempHome home;
    StandaloneSettings settings (home.dir().getChildFile ("standalone.settings"));
    juce::XmlElement setup ("DEVICESETUP");
    setup.setAttribute ("deviceType", "ALSA");
    setup.setAttribute ("audioOutputDeviceName", "default");
    setup.createNewChildElement ("MIDIINPUT")->setAttribute ("name", "Keys");
    settings.setValue ("audioSetup", &setup);
    settings.setValue ("lastStateFile", home.dir().getChildFile ("last.state").getFullPathName());
    settings.setValue ("filterState", storedState ((size_t) maxStateBytes + 9));

    int x = 0;
    for (auto _ : state)
        settings.setValue ("windowX", ++x);   // a new value: the file is written

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) home.dir().getChildFile ("standalone.settings").getSize());
}
BENCHMARK (BM_StandaloneSettingsWrite)->Unit (benchmark::kMillisecond);
