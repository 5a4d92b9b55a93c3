// Saves the state of one loaded instance and restores it into another, through JUCE's VST3
// hosting, as a host does with a project.

#include "LoadedPlugin.h"

namespace
{
    struct HostState : LoadedPlugin
    {
        std::unique_ptr<juce::AudioPluginInstance> create() { return createInstance (48000.0, 256); }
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

    // The chosen program survives a save and restore into a fresh instance, with the values it
    // set: program 40 is the first harp preset, so the instrument is the harp. (JUCE 7's VST3
    // hosting does not take the values a plug-in reports from its process call into what the
    // host reads, so the loaded instance shows them only after a restore.)
    juce::MemoryBlock state;
    a->getStateInformation (state);
    auto b = create();
    b->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (b->getCurrentProgram(), 40);
    EXPECT_EQ (byName (*b, "INSTRUMENT")->getCurrentValueAsText(), "THE HARP");
}
