// Saves the state of one loaded instance and restores it into another, through JUCE's VST3
// hosting, as a host does with a project.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
    struct HostState : ::testing::Test
    {
        void SetUp() override
        {
            home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("talv-host-state", "", false);
            home.createDirectory();
           #if ! _WIN32
            ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
           #endif

            formats.addFormat (new juce::VST3PluginFormat());
            juce::OwnedArray<juce::PluginDescription> found;
           #if _WIN32
            // JUCE's VST3 hosting on Windows takes the module inside the bundle.
            const auto bundle = juce::File (TALV_OSKA_VST3_PATH).getChildFile ("Contents/x86_64-win/TALV OSKA.vst3").getFullPathName();
           #else
            const juce::String bundle { TALV_OSKA_VST3_PATH };
           #endif
            formats.getFormat (0)->findAllTypesForFile (found, bundle);
            ASSERT_EQ (found.size(), 1);
            description = *found[0];
        }

        void TearDown() override { home.deleteRecursively(); }

        std::unique_ptr<juce::AudioPluginInstance> create()
        {
            juce::String error;
            auto instance = formats.createPluginInstance (description, 48000.0, 256, error);
            EXPECT_NE (instance, nullptr) << error;
            return instance;
        }

        static juce::AudioProcessorParameter* byName (juce::AudioPluginInstance& p, const juce::String& name)
        {
            for (auto* param : p.getParameters())
                if (param->getName (100) == name)
                    return param;
            return nullptr;
        }

        juce::File home;
        juce::AudioPluginFormatManager formats;
        juce::PluginDescription description;
    };
}

TEST_F (HostState, SavedStateRestoresIntoAnotherInstance)
{
    auto a = create();
    auto b = create();
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);

    struct Change { const char* name; float normalised; };
    const Change changes[] = { { "TEMPO", 0.25f }, { "METHOD C", 1.0f }, { "RINGER D", 1.0f },
                               { "HARP MODE", 0.5f }, { "HARP RUBBER", 0.8f }, { "INSTRUMENT", 1.0f } };
    for (const auto& c : changes)
    {
        auto* p = byName (*a, c.name);
        ASSERT_NE (p, nullptr) << c.name;
        p->setValueNotifyingHost (c.normalised);
    }

    juce::MemoryBlock state;
    a->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);
    b->setStateInformation (state.getData(), (int) state.getSize());

    for (const auto& c : changes)
    {
        auto* pa = byName (*a, c.name);
        auto* pb = byName (*b, c.name);
        ASSERT_NE (pb, nullptr);
        EXPECT_NEAR (pb->getValue(), pa->getValue(), 1e-4f) << c.name;
        EXPECT_EQ (pb->getCurrentValueAsText(), pa->getCurrentValueAsText()) << c.name;
    }

    // The restored instance saves the same state again.
    juce::MemoryBlock again;
    b->getStateInformation (again);
    auto xa = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    auto xb = juce::AudioProcessor::getXmlFromBinary (again.getData(), (int) again.getSize());
    if (xa == nullptr || xb == nullptr)
    {
        // The wrapper may wrap our block in its own; compare the raw bytes then.
        EXPECT_EQ (state, again);
        return;
    }
    EXPECT_TRUE (xa->isEquivalentTo (xb.get(), false));
}

TEST_F (HostState, ProgramsAreTheFactoryPresets)
{
    auto a = create();
    ASSERT_NE (a, nullptr);
    ASSERT_EQ (a->getNumPrograms(), 149);
    EXPECT_EQ (a->getProgramName (0), "INIT");
    EXPECT_EQ (a->getProgramName (40), "Snow on Wire");
    EXPECT_EQ (a->getProgramName (148), "Sodium Light");
    juce::StringArray names;
    for (int i = 0; i < 149; ++i)
        names.add (a->getProgramName (i));
    for (const auto& n : names)
        EXPECT_FALSE (n.isEmpty());
    EXPECT_EQ (a->getCurrentProgram(), 0);

    // A chosen program becomes the current one.
    a->setCurrentProgram (40);
    EXPECT_EQ (a->getCurrentProgram(), 40);

    // The chosen program survives a save and restore into a fresh instance.
    juce::MemoryBlock state;
    a->getStateInformation (state);
    auto b = create();
    b->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (b->getCurrentProgram(), 40);
}
