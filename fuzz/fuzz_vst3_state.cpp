// The VST3 component's state as a host hands it back: any bytes into IComponent::setState (a
// memory stream), the wrapper's own entry, of the plug-in's VST3 module built in this folder and
// loaded once through JUCE's VST3 hosting. After every input the component still writes a state,
// and the state a fresh instance wrote restores and is written back the same.
//
// A program of its own (JUCE compiled with VST3 hosting), not linked to the shared code: the
// module brings its own copy of the plug-in and of JUCE's wrapper, as in a host.

#include <juce_audio_processors/juce_audio_processors.h>

#include "pluginterfaces/vst/ivstcomponent.h"
#include "public.sdk/source/common/memorystream.h"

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

    juce::MemoryBlock stateOf (Steinberg::Vst::IComponent& component)
    {
        Steinberg::MemoryStream stream;
        if (component.getState (&stream) != Steinberg::kResultOk)
            return {};
        return { stream.getData(), (size_t) stream.getSize() };
    }

    // The instance's VST3 component, through JUCE's typed access to a hosted plug-in.
    Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& instance)
    {
        struct Visitor : juce::ExtensionsVisitor
        {
            Steinberg::Vst::IComponent* component = nullptr;
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        } visitor;
        instance.getExtensions (visitor);
        return visitor.component;
    }

    void restore (Steinberg::Vst::IComponent& component, const void* data, size_t size)
    {
        Steinberg::MemoryStream stream (const_cast<void*> (data), (Steinberg::TSize) size);
        component.setState (&stream);
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Unique per process: targets fuzzed side by side must not share their files.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("talv-oska-fuzz-" + juce::Uuid().toString());
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_MUSIC_DIR");
    ::unsetenv ("XDG_CONFIG_HOME");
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
    hosted->component = componentOf (*hosted->instance);
    if (hosted->component == nullptr)
        fail ("the instance has no IComponent");

    hosted->good = stateOf (*hosted->component);
    if (hosted->good.isEmpty())
        fail ("a fresh instance writes no state");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& component = *hosted->component;
    restore (component, data, size);

    const auto after = stateOf (component);
    if (after.isEmpty())
        fail ("the component writes no state after the input");

    // The instance starts every input in the fresh instance's state: an input that changed it is
    // followed by that state, which must restore whole.
    if (after != hosted->good)
    {
        restore (component, hosted->good.getData(), hosted->good.getSize());
        if (stateOf (component) != hosted->good)
            fail ("a fresh instance's state does not restore after the input");
    }
    return 0;
}
