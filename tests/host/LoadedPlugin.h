#pragma once

// What every host test starts from: a temporary HOME (on Linux; Windows' folders come from the
// system), JUCE's VST3 hosting, and the description of the built plug-in as a host's scan finds it.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>

// The bundle the build made, and what a host scans: the bundle on Linux; on Windows JUCE's VST3
// hosting takes the module inside it.
inline juce::String bundlePath() { return TALV_OSKA_VST3_PATH; }

inline juce::File moduleFile()
{
   #if _WIN32
    return juce::File (bundlePath()).getChildFile ("Contents/x86_64-win/TALV OSKA.vst3");
   #else
    return juce::File (bundlePath()).getChildFile ("Contents/x86_64-linux/TALV OSKA.so");
   #endif
}

inline juce::String scanPath()
{
   #if _WIN32
    return moduleFile().getFullPathName();
   #else
    return bundlePath();
   #endif
}

struct LoadedPlugin : ::testing::Test
{
    void SetUp() override
    {
        home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("talv-host-" + juce::Uuid().toString());   // unique across parallel test processes
        home.createDirectory();
       #if ! _WIN32
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("XDG_CONFIG_HOME");   // the editor settings file lies under HOME too
       #endif

        formats.addFormat (new juce::VST3PluginFormat());
        juce::OwnedArray<juce::PluginDescription> found;
        formats.getFormat (0)->findAllTypesForFile (found, scanPath());
        ASSERT_EQ (found.size(), 1) << "no plug-in found in " << scanPath();
        description = *found[0];
    }

    void TearDown() override { home.deleteRecursively(); }

    std::unique_ptr<juce::AudioPluginInstance> createInstance (double rate = 48000.0, int block = 512)
    {
        juce::String error;
        auto instance = formats.createPluginInstance (description, rate, block, error);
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

    // A host's saved block (the component's and the controller's chunks, in base64) with the
    // component's chunk replaced, as a host reopening a session hands it back.
    static juce::MemoryBlock withComponentChunk (const juce::XmlElement& hostHead, const juce::MemoryBlock& chunk)
    {
        juce::XmlElement changed (hostHead);
        if (auto* component = changed.getChildByName ("IComponent"))
        {
            component->deleteAllTextElements();
            component->addTextElement (chunk.toBase64Encoding());
        }
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (changed, block);
        return block;
    }

    juce::File home;
    juce::AudioPluginFormatManager formats;
    juce::PluginDescription description;
};
