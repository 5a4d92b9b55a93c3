// Damaged XML that reaches the plug-in through a host: a damaged "MIDI Map.xml" in the Music
// folder while the host creates an instance, and a damaged state chunk that the host restores
// through the VST3 interface (its IComponent chunk). Each returns at once (a hang ends the test
// program with a failure) and the instance keeps the state it had.

#include "LoadedPlugin.h"
#include "../support/DamagedXml.h"
#include "../support/HangWatch.h"
#include "../support/HeavyXml.h"

namespace
{
    struct HostDamagedXml : LoadedPlugin
    {
        static juce::MemoryBlock stateOf (juce::AudioPluginInstance& instance)
        {
            juce::MemoryBlock block;
            instance.getStateInformation (block);
            return block;
        }

        // The plug-in's own block as the plug-in stores it: magic, length, UTF-8 text.
        static juce::MemoryBlock pluginBlock (const char* text, size_t bytes)
        {
            juce::MemoryBlock block;
            juce::MemoryOutputStream out (block, false);
            out.writeInt (0x21324356);
            out.writeInt ((int) bytes + 1);
            out.write (text, bytes);
            out.writeByte (0);
            return block;
        }

        static juce::MemoryBlock pluginBlock (const juce::String& text)
        {
            return pluginBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
        }
    };
}

TEST_F (HostDamagedXml, MidiMapFileDoesNotStopTheInstanceLoading)
{
    const auto defaults = [this]
    {
        auto fresh = createInstance();
        return fresh != nullptr ? stateOf (*fresh) : juce::MemoryBlock();
    }();
    ASSERT_GT (defaults.getSize(), 0u);

    const auto map = juce::File::getSpecialLocation (juce::File::userMusicDirectory)
                         .getChildFile ("Quenlaw/TALV OSKA/MIDI Map.xml");
    ASSERT_TRUE (map.getParentDirectory().createDirectory());

    for (const auto& c : damagedXml ("MIDI_MAP"))
    {
        ASSERT_TRUE (map.replaceWithData (c.text.toRawUTF8(), c.text.getNumBytesAsUTF8()));
        std::unique_ptr<juce::AudioPluginInstance> instance;
        {
            HangWatch watch ("creating an instance with a damaged MIDI map file: " + c.what.toStdString());
            instance = createInstance();
        }
        ASSERT_NE (instance, nullptr) << c.what;
        EXPECT_EQ (stateOf (*instance), defaults) << c.what;
        EXPECT_EQ (map.loadFileAsString(), c.text) << c.what << ": the map file was changed";
    }
}

TEST_F (HostDamagedXml, DamagedStateChunkRestoresNothing)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    auto* tempo = byName (*instance, "TEMPO");
    ASSERT_NE (tempo, nullptr);
    tempo->setValueNotifyingHost (0.25f);
    const auto before = stateOf (*instance);

    // The host's own block: the component's and the controller's chunks, in base64.
    const auto head = juce::AudioProcessor::getXmlFromBinary (before.getData(), (int) before.getSize());
    ASSERT_NE (head, nullptr);
    ASSERT_NE (head->getChildByName ("IComponent"), nullptr);

    // The host's block with the component's chunk replaced by the plug-in block of a text.
    auto hostChunk = [&head] (const juce::String& text) { return withComponentChunk (*head, pluginBlock (text)); };

    for (const auto& c : damagedXml ("TALV_OSKA"))
    {
        const auto chunk = hostChunk (c.text);
        {
            HangWatch watch ("restoring a damaged state chunk through the VST3 interface: " + c.what.toStdString());
            instance->setStateInformation (chunk.getData(), (int) chunk.getSize());
        }
        EXPECT_NEAR (tempo->getValue(), 0.25f, 1.0e-6f) << c.what;
        EXPECT_EQ (stateOf (*instance), before) << c.what;
    }

    // The same path restores a sound chunk: a fresh instance's own text brings TEMPO back.
    auto fresh = createInstance();
    ASSERT_NE (fresh, nullptr);
    const auto freshState = stateOf (*fresh);
    const auto freshHead = juce::AudioProcessor::getXmlFromBinary (freshState.getData(), (int) freshState.getSize());
    ASSERT_NE (freshHead, nullptr);
    juce::MemoryBlock component;
    ASSERT_TRUE (component.fromBase64Encoding (freshHead->getChildByName ("IComponent")->getAllSubText()));
    const auto freshText = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
    ASSERT_NE (freshText, nullptr);
    const auto chunk = hostChunk (freshText->toString());
    instance->setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_NEAR (tempo->getValue(), byName (*fresh, "TEMPO")->getValue(), 1.0e-6f);
    EXPECT_GT (std::abs (tempo->getValue() - 0.25f), 1.0e-3f);
}

// Heavy but well-formed state text (tests/support/HeavyXml.h) as large as the plug-in reads, in
// the chunk a host restores: each returns promptly, what was read is written back in a form that
// restores to itself, and the instance's own state restores whole after it.
TEST_F (HostDamagedXml, HeavyStateChunksRestoreWithinBounds)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    const auto good = stateOf (*instance);
    const auto head = juce::AudioProcessor::getXmlFromBinary (good.getData(), (int) good.getSize());
    ASSERT_NE (head, nullptr);

    for (const auto& c : heavyXml ("TALV_OSKA", "<PARAM id=\"tempo\" value=\"%\"/>", 1 << 20))
    {
        const auto chunk = withComponentChunk (*head, pluginBlock (c.text.data(), c.text.size()));
        {
            HangWatch watch ("restoring a heavy state chunk through the VST3 interface: " + c.what);
            instance->setStateInformation (chunk.getData(), (int) chunk.getSize());
        }
        const auto first = stateOf (*instance);
        instance->setStateInformation (first.getData(), (int) first.getSize());
        EXPECT_EQ (stateOf (*instance), first) << c.what;

        instance->setStateInformation (good.getData(), (int) good.getSize());
        EXPECT_EQ (stateOf (*instance), good) << c.what;
    }
}
