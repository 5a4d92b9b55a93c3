// The VST3 component's state as a host hands it back: any bytes into IComponent::setState (a
// memory stream), the wrapper's own entry, of the plug-in's VST3 module built in this folder and
// loaded once through JUCE's VST3 hosting. After every input the component still writes a state,
// and the state a fresh instance wrote restores and is written back the same.
//
// A program of its own (JUCE compiled with VST3 hosting), not linked to the shared code: the
// module brings its own copy of the plug-in and of JUCE's wrapper, as in a host.

#include "FuzzHome.h"
#include "tests/support/Vst3Component.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
    [[noreturn]] void fail (const char* what)
    {
        std::fprintf (stderr, "\n*** invariant broken: %s\n", what);
        std::abort();
    }

    struct Hosted
    {
        juce::AudioPluginFormatManager formats;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        Steinberg::Vst::IComponent* component = nullptr;
        juce::MemoryBlock good;   // what a fresh instance writes
    };

    // Never destroyed: JUCE's shutdown from a static destructor at exit frees its
    // DeletedAtShutdown list twice.
    Hosted* hosted = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::useFreshHome();
    static auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (initialiser);

    hosted = new Hosted();
    hosted->formats.addFormat (new juce::VST3PluginFormat());
    juce::OwnedArray<juce::PluginDescription> found;
    hosted->formats.getFormat (0)->findAllTypesForFile (found, TALV_OSKA_VST3_PATH);
    if (found.size() != 1)
        fail ("no plug-in in " TALV_OSKA_VST3_PATH);

    juce::String error;
    hosted->instance = hosted->formats.createPluginInstance (*found[0], 48000.0, 512, error);
    if (hosted->instance == nullptr)
        fail (error.toRawUTF8());
    hosted->component = vst3::componentOf (*hosted->instance);
    if (hosted->component == nullptr)
        fail ("the instance has no IComponent");

    hosted->good = vst3::chunkOf (*hosted->component);
    if (hosted->good.isEmpty())
        fail ("a fresh instance writes no state");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& component = *hosted->component;
    vst3::restore (component, data, size);

    const auto after = vst3::chunkOf (component);
    if (after.isEmpty())
        fail ("the component writes no state after the input");

    // The instance starts every input in the fresh instance's state: an input that changed it is
    // followed by that state, which must restore whole.
    if (after != hosted->good)
    {
        vst3::restore (component, hosted->good.getData(), hosted->good.getSize());
        if (vst3::chunkOf (component) != hosted->good)
            fail ("a fresh instance's state does not restore after the input");
    }
    return 0;
}
