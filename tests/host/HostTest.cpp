// Loads the built VST3 bundle the way a host does: first through the module's own factory (the
// identity a host stores in its projects), then through JUCE's VST3 hosting (buses, parameters,
// programs, state and MIDI through processBlock).

#include "LoadedPlugin.h"

#if _WIN32
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #define WIN32_LEAN_AND_MEAN
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstcomponent.h"

namespace
{
    // The module's own factory, opened as a host's scanner does: dlopen and ModuleEntry on Linux,
    // LoadLibrary and InitDll on Windows.
    class Module
    {
    public:
        // Each step runs only if the one before it worked, and a failure leaves the later fields
        // null. The constructor reports nothing itself, so a test has to check handle, entry,
        // exitFn and factory before it uses them.
        Module()
        {
            using GetFactory = Steinberg::IPluginFactory* (*)();
           #if _WIN32
            // The wide-character call takes the path as UTF-16, so a folder name outside the
            // system code page still loads.
            handle = LoadLibraryW (moduleFile().getFullPathName().toWideCharPointer());
            if (handle == nullptr)
                return;
            entry = reinterpret_cast<void*> (GetProcAddress (handle, "InitDll"));
            exitFn = reinterpret_cast<void*> (GetProcAddress (handle, "ExitDll"));
            auto get = reinterpret_cast<GetFactory> (reinterpret_cast<void*> (GetProcAddress (handle, "GetPluginFactory")));
            // The order matters: the module has to initialise itself, and return true, before it
            // is asked for its factory. The && chain stops at the first failure and factory stays
            // null.
            if (entry != nullptr && reinterpret_cast<bool (*)()> (entry)() && get != nullptr)
                factory = get();
           #else
            // RTLD_NOW resolves every symbol here, so a missing one fails the load instead of a
            // later call. RTLD_LOCAL keeps the module's symbols from being used to resolve those
            // of libraries loaded afterwards.
            handle = dlopen (moduleFile().getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr)
                return;
            entry = dlsym (handle, "ModuleEntry");
            exitFn = dlsym (handle, "ModuleExit");
            auto get = reinterpret_cast<GetFactory> (dlsym (handle, "GetPluginFactory"));
            // Unlike InitDll, ModuleEntry takes an argument: the handle that dlopen returned.
            if (entry != nullptr && reinterpret_cast<bool (*) (void*)> (entry) (handle) && get != nullptr)
                factory = get();
           #endif
        }

        ~Module()
        {
            // Undoes the constructor in reverse. The factory's code and data live inside the
            // module, so its reference has to go before the exit function runs and before the
            // library is unloaded.
            if (factory != nullptr)
                factory->release();
            if (exitFn != nullptr)
                reinterpret_cast<bool (*)()> (exitFn)();
           #if _WIN32
            if (handle != nullptr)
                FreeLibrary (handle);
           #else
            if (handle != nullptr)
                dlclose (handle);
           #endif
        }

        // Call it straight after a failed load: both systems keep only the latest error, and
        // dlerror also clears it when read, so a second call gives an empty text.
        static juce::String lastError()
        {
           #if _WIN32
            return "LoadLibrary error " + juce::String ((int) GetLastError());
           #else
            return dlerror();
           #endif
        }

       #if _WIN32
        HMODULE handle = nullptr;
       #else
        void* handle = nullptr;
       #endif
        void* entry = nullptr;  // ModuleEntry, or InitDll on Windows
        void* exitFn = nullptr; // ModuleExit, or ExitDll on Windows
        // Holds one reference, given back in the destructor. Non-null means that the entry
        // function returned true.
        Steinberg::IPluginFactory* factory = nullptr;
    };

    using HostFixture = LoadedPlugin;

    // The conversion is spelled out because juce::String's plain const char* constructor expects
    // ASCII, while the factory declares its texts to be Unicode.
    juce::String str (const Steinberg::char8* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // The four words of a class ID in hex. Windows stores them in COM order: the first word and the
    // two halves of the second little-endian.
    juce::String uidText (const Steinberg::TUID id)
    {
       #if _WIN32
        // For example, the first word ABCDEF01 lies in memory as 01 EF CD AB, and indices 3, 2, 1,
        // 0 put it back. The second word 9182FAEB lies as 82 91 EB FA, and 5, 4, 7, 6 restore it.
        const int order[16] = { 3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15 };
       #else
        const int order[16] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
       #endif
        juce::String s;
        // TUID holds plain char, which may be signed: without the unsigned char step, AB would
        // widen to FFFFFFAB. The padding keeps 01 from shrinking to 1, so the result always has 32
        // digits.
        for (int i : order)
            s << juce::String::toHexString ((int) (unsigned char) id[i]).paddedLeft ('0', 2);
        return s.toUpperCase();
    }
}

TEST (HostModule, ExportsAndClassInformation)
{
    ASSERT_TRUE (moduleFile().existsAsFile()) << moduleFile().getFullPathName();
    Module module;
    ASSERT_NE (module.handle, nullptr) << Module::lastError();
    ASSERT_NE (module.entry, nullptr);
    ASSERT_NE (module.exitFn, nullptr);
    ASSERT_NE (module.factory, nullptr);

    Steinberg::PFactoryInfo info {};
    ASSERT_EQ (module.factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_EQ (str (info.vendor), "Quenlaw");
    EXPECT_EQ (str (info.url), "");
    EXPECT_EQ (str (info.email), "");
    // Compared whole, not masked, so any additional factory flag fails the test too.
    EXPECT_EQ (info.flags, Steinberg::PFactoryInfo::kUnicode);

    ASSERT_EQ (module.factory->countClasses(), 2);

    // IPluginFactory2, for the extended class information.
    const Steinberg::TUID factory2Iid = INLINE_UID (0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
    Steinberg::IPluginFactory2* factory2 = nullptr;
    // A successful query adds a reference of its own, separate from the one Module holds. It is
    // released after the loop, while the module is still loaded.
    ASSERT_EQ (module.factory->queryInterface (factory2Iid, reinterpret_cast<void**> (&factory2)), Steinberg::kResultOk);
    ASSERT_NE (factory2, nullptr);

    // Indexed by class number: the component has to come first and the controller second.
    // MidiEventBuses relies on this when it creates class 0.
    const char* categories[] = { "Audio Module Class", "Component Controller Class" };
    juce::String ids[2];
    for (int i = 0; i < 2; ++i)
    {
        Steinberg::PClassInfo2 c {};
        ASSERT_EQ (factory2->getClassInfo2 (i, &c), Steinberg::kResultOk);
        EXPECT_EQ (juce::String (c.category), categories[i]);
        EXPECT_EQ (juce::String (c.name), "TALV OSKA");
        EXPECT_EQ (c.cardinality, Steinberg::PClassInfo::kManyInstances);
        EXPECT_EQ (c.classFlags, 2u);
        EXPECT_EQ (juce::String (c.subCategories), "Instrument|Generator");
        EXPECT_EQ (juce::String (c.vendor), "Quenlaw");
        EXPECT_EQ (juce::String (c.version), "1.1.0");
        // Debian's JUCE carries the VST3 SDK 3.7.2.
        EXPECT_TRUE (juce::String (c.sdkVersion).startsWith ("VST 3.")) << c.sdkVersion;
        // An exact match, so a build against another SDK version fails here until this text is
        // changed with it.
        EXPECT_EQ (juce::String (c.sdkVersion), "VST 3.7.2");
        ids[i] = uidText (c.cid);
    }
    factory2->release();

    // Component and controller IDs differ only in their second word; the last two words are
    // the manufacturer and plug-in codes.
    EXPECT_EQ (ids[0], "ABCDEF019182FAEB516E6C77546C764F");
    EXPECT_EQ (ids[1], "ABCDEF011234ABCD516E6C77546C764F");
}

// The component as a host asks it for its buses: one MIDI input and one MIDI output, each a main
// bus of 16 channels that is active from the start, beside the stereo audio output.
TEST_F (HostFixture, MidiEventBuses)
{
    Module module;
    ASSERT_NE (module.factory, nullptr) << Module::lastError();

    const Steinberg::TUID componentIid = INLINE_UID (0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
    Steinberg::PClassInfo info {};
    ASSERT_EQ (module.factory->getClassInfo (0, &info), Steinberg::kResultOk);
    Steinberg::Vst::IComponent* component = nullptr;
    // The new component arrives with one reference, owned by this test. It is released at the end,
    // before Module's destructor unloads the code behind it.
    ASSERT_EQ (module.factory->createInstance (info.cid, componentIid, reinterpret_cast<void**> (&component)), Steinberg::kResultOk);
    ASSERT_NE (component, nullptr);

    using namespace Steinberg::Vst;
    EXPECT_EQ (component->getBusCount (kAudio, kInput), 0);
    EXPECT_EQ (component->getBusCount (kAudio, kOutput), 1);

    struct Expected { BusDirection direction; const char* name; };
    for (const auto& e : { Expected { kInput, "MIDI Input" }, Expected { kOutput, "MIDI Output" } })
    {
        SCOPED_TRACE (e.name);
        ASSERT_EQ (component->getBusCount (kEvent, e.direction), 1);
        BusInfo bus {};
        ASSERT_EQ (component->getBusInfo (kEvent, e.direction, 0, bus), Steinberg::kResultTrue);
        EXPECT_EQ (bus.mediaType, kEvent);
        EXPECT_EQ (bus.direction, e.direction);
        EXPECT_EQ (bus.channelCount, 16);
        // The SDK's 16-bit character type and JUCE's differ by name but not in size, hence the
        // cast.
        EXPECT_EQ (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (bus.name))),
                   juce::String (e.name));
        EXPECT_EQ (bus.busType, kMain);
        // Only this bit is tested, so other bus flags may be set.
        EXPECT_EQ (bus.flags & BusInfo::kDefaultActive, (Steinberg::uint32) BusInfo::kDefaultActive);
        // Index 1 is one past the only bus and has to be refused.
        EXPECT_NE (component->getBusInfo (kEvent, e.direction, 1, bus), Steinberg::kResultTrue);
    }
    component->release();
}

TEST_F (HostFixture, DescriptionAsAHostListsIt)
{
    EXPECT_EQ (description.name, "TALV OSKA");
    EXPECT_EQ (description.manufacturerName, "Quenlaw");
    EXPECT_EQ (description.version, "1.1.0");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Instrument"));
    EXPECT_TRUE (description.category.contains ("Generator"));
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST_F (HostFixture, BusesParametersAndPrograms)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (instance->getName(), "TALV OSKA");
    EXPECT_EQ (instance->getTotalNumInputChannels(), 0);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_TRUE (instance->producesMidi());

    // Our 152 parameters by name, among the wrapper's own (bypass, program, MIDI controllers).
    struct Expected { const char* name; const char* text; };
    // These are the texts of a fresh instance, compared case-sensitively: HARP FREEZE shows OFF,
    // but HARP CLOCK OUT shows Off.
    const Expected expected[] = {
        { "KEY", "A" }, { "TEMPO", "112.0 BPM" }, { "COLOUR", "25%" }, { "BELLS", "6" },
        { "METHOD A", "BOB" }, { "GATE B", "90%" }, { "INSTRUMENT", "THE TOWER" }, { "RE-KEY D", "On" },
        { "HARP MODE", "UP" }, { "HARP TEMPO", "120.0 BPM" }, { "HARP RUBBER", "0%" },
        { "HARP FREEZE", "OFF" }, { "HARP CLOCK OUT", "Off" }, { "HARP HIGHEST KEY", "127" },
    };

    std::map<juce::String, juce::AudioProcessorParameter*> byName;
    int ours = 0;
    for (auto* p : instance->getParameters())
    {
        const auto name = p->getName (100);
        if (name.startsWith ("MIDI CC") || name == "Bypass" || name == "Program" || name.isEmpty())
            continue;
        // Counted separately from the map, because emplace keeps only the first of two parameters
        // with the same name and the map's size could fall short of 152.
        ++ours;
        byName.emplace (name, p);
    }
    EXPECT_EQ (ours, 152);

    for (const auto& e : expected)
    {
        auto it = byName.find (e.name);
        ASSERT_NE (it, byName.end()) << e.name;
        EXPECT_EQ (it->second->getCurrentValueAsText(), juce::String (e.text)) << e.name;
    }

    EXPECT_GE (instance->getNumPrograms(), 1);
    for (int i = 0; i < instance->getNumPrograms(); ++i)
        EXPECT_FALSE (instance->getProgramName (i).isEmpty()) << i;
}

TEST_F (HostFixture, ProcessBlockWithMidi)
{
    auto instance = createInstance (48000.0, 256);
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> audio (2, 256);
    for (int block = 0; block < 20; ++block)
    {
        // A new buffer for each block, since processBlock also leaves the plug-in's outgoing MIDI
        // in it, which would otherwise be fed back as input.
        juce::MidiBuffer midi;
        // The note starts at sample 256 + 10 = 266 and ends at 2560 + 3 = 2563, so it is held for
        // 2297 samples, about 48 ms, across several blocks.
        if (block == 1)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
        if (block == 10)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 3);
        // Puts a non-zero sample in the buffer, so the check below passes only if the instance
        // overwrites it with silence, also while the note is held.
        audio.setSample (0, 0, 1.0f);
        instance->processBlock (audio, midi);
        EXPECT_EQ (audio.getMagnitude (0, 256), 0.0f);
    }
    instance->releaseResources();
}
