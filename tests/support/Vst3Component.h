#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "pluginterfaces/vst/ivstcomponent.h"
#include "public.sdk/source/common/memorystream.h"

// A hosted VST3 plug-in's component as a host reaches it, for the programs that load the built
// module through JUCE's VST3 hosting (the host tests, the VST3 state fuzz target).
namespace vst3
{
    // The instance's VST3 component, through JUCE's typed access to a hosted plug-in.
    inline Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& instance)
    {
        struct Visitor : juce::ExtensionsVisitor
        {
            Steinberg::Vst::IComponent* component = nullptr;
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        } visitor;
        instance.getExtensions (visitor);
        return visitor.component;
    }

    // The chunk the component writes (IComponent::getState into a memory stream); empty when it fails.
    inline juce::MemoryBlock chunkOf (Steinberg::Vst::IComponent& component)
    {
        Steinberg::MemoryStream stream;
        if (component.getState (&stream) != Steinberg::kResultOk)
            return {};
        return { stream.getData(), (size_t) stream.getSize() };
    }

    // Hands the component a chunk as its state (IComponent::setState from a memory stream).
    inline Steinberg::tresult restore (Steinberg::Vst::IComponent& component, const void* data, size_t size)
    {
        Steinberg::MemoryStream stream (const_cast<void*> (data), (Steinberg::TSize) size);
        return component.setState (&stream);
    }
}
