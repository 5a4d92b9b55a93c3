// The tail JUCE's VST3 wrapper writes after the processor's own state in the component's chunk:
// eight zero bytes, the private tree (type "JUCEPrivateData", one property "Bypass"), the tree's
// size as 64 bits and "JUCEPrivateData". A chunk whose tail is damaged, handed to the component's
// own entry (IComponent::setState) and then restored as a host reopening a damaged session does, is
// refused whole within a second, and the instance keeps the state it had. Real chunks, with and
// without the tail and from a stream that answers in pieces, restore, the bypass flag with them,
// and the tail written is JUCE's own form.

#include "LoadedPlugin.h"
#include "../support/HangWatch.h"
#include "../support/Vst3Component.h"


#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace
{
    const char* const privateId = "JUCEPrivateData";

    struct Bytes
    {
        juce::MemoryOutputStream out;

        Bytes& raw (const juce::MemoryBlock& b)           { out.write (b.getData(), b.getSize()); return *this; }
        Bytes& byte (int b)                               { out.writeByte ((char) b); return *this; }
        Bytes& text (const char* t)                       { out.write (t, std::strlen (t) + 1); return *this; }   // with its zero
        Bytes& int64 (juce::uint64 v)                     { out.writeInt64 ((juce::int64) v); return *this; }
        Bytes& count (juce::uint32 n)                     // OutputStream::writeCompressedInt, unsigned
        {
            int numBytes = 0;
            juce::uint8 b[4];
            for (auto v = n; v > 0; v >>= 8)
                b[numBytes++] = (juce::uint8) v;
            byte (numBytes);
            out.write (b, (size_t) numBytes);
            return *this;
        }
        juce::MemoryBlock block() const                   { return out.getMemoryBlock(); }
    };

    // The chunk's section after the processor's state: eight zero bytes, the tree, its size given
    // as claimed, the identifier.
    juce::MemoryBlock section (const juce::MemoryBlock& tree, juce::uint64 claimedSize)
    {
        return Bytes().int64 (0).raw (tree).int64 (claimedSize).raw (juce::MemoryBlock (privateId, std::strlen (privateId))).block();
    }

    juce::MemoryBlock section (const juce::MemoryBlock& tree) { return section (tree, tree.getSize()); }

    // The tail as JUCE 7.0.5's wrapper writes it, unpatched (JuceVST3Component::getStateInformation).
    juce::MemoryBlock juceTail (bool bypassed)
    {
        juce::MemoryOutputStream out;
        out.writeInt64 (0);
        juce::ValueTree tree (privateId);
        tree.setProperty ("Bypass", juce::var (bypassed), nullptr);
        tree.writeToStream (out);
        out.writeInt64 ((juce::int64) (out.getDataSize() - sizeof (juce::int64)));
        out << privateId;
        return out.getMemoryBlock();
    }

    juce::MemoryBlock joined (juce::MemoryBlock a, const juce::MemoryBlock& b)
    {
        a.append (b.getData(), b.getSize());
        return a;
    }

    juce::MemoryBlock filler (size_t n) { return juce::MemoryBlock (n, true); }

    // A host's stream that tells its size (ISizeableStream, as Ardour's does; the SDK's
    // MemoryStream does not) and hands over at most a given number of bytes per read.
    class PiecemealStream : public Steinberg::IBStream, public Steinberg::ISizeableStream
    {
    public:
        PiecemealStream (const juce::MemoryBlock& b, Steinberg::int32 piece) : block (b), pieceBytes (piece) {}

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
        {
            QUERY_INTERFACE (iid, obj, Steinberg::FUnknown::iid, Steinberg::IBStream)
            QUERY_INTERFACE (iid, obj, Steinberg::IBStream::iid, Steinberg::IBStream)
            QUERY_INTERFACE (iid, obj, Steinberg::ISizeableStream::iid, Steinberg::ISizeableStream)
            *obj = nullptr;
            return Steinberg::kNoInterface;
        }
        Steinberg::uint32 PLUGIN_API addRef() override  { return ++references; }   // lives on the test's stack
        Steinberg::uint32 PLUGIN_API release() override { return --references; }

        Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
        {
            const auto n = (Steinberg::int32) std::min<Steinberg::int64> ({ numBytes, pieceBytes, (Steinberg::int64) block.getSize() - position });
            std::memcpy (buffer, static_cast<const char*> (block.getData()) + position, (size_t) std::max (0, n));
            position += std::max (0, n);
            if (numBytesRead != nullptr)
                *numBytesRead = std::max (0, n);
            return Steinberg::kResultOk;
        }
        Steinberg::tresult PLUGIN_API write (void*, Steinberg::int32, Steinberg::int32*) override { return Steinberg::kResultFalse; }
        Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
        {
            const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : (Steinberg::int64) block.getSize();
            position = juce::jlimit<Steinberg::int64> (0, (Steinberg::int64) block.getSize(), base + pos);
            if (result != nullptr)
                *result = position;
            return Steinberg::kResultTrue;
        }
        Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override { if (pos != nullptr) *pos = position; return Steinberg::kResultTrue; }
        Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override { size = (Steinberg::int64) block.getSize(); return Steinberg::kResultTrue; }
        Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override { return Steinberg::kResultFalse; }

    private:
        const juce::MemoryBlock& block;
        Steinberg::int64 pieceBytes;
        Steinberg::int64 position = 0;
        Steinberg::uint32 references = 1;
    };

    struct HostVst3StateTail : LoadedPlugin
    {
        void SetUp() override
        {
            LoadedPlugin::SetUp();
            ASSERT_FALSE (HasFatalFailure());
            instance = createInstance();
            ASSERT_NE (instance, nullptr);
            component = vst3::componentOf (*instance);
            ASSERT_NE (component, nullptr);
            tempo = byName (*instance, "TEMPO");
            bypass = instance->getBypassParameter();
            ASSERT_NE (tempo, nullptr);
            ASSERT_NE (bypass, nullptr);
        }

        void TearDown() override
        {
            instance.reset();
            LoadedPlugin::TearDown();
        }

        void restoreChunk (const juce::MemoryBlock& chunk)
        {
            vst3::restore (*component, chunk.getData(), chunk.getSize());
        }

        // The whole state as the host saves it (the component's and the controller's chunks).
        static juce::MemoryBlock hostState (juce::AudioPluginInstance& p)
        {
            juce::MemoryBlock block;
            p.getStateInformation (block);
            return block;
        }

        // A host's saved state with the component's chunk replaced: restored as a host reopens a session.
        void restoreThroughHost (const juce::MemoryBlock& chunk)
        {
            const auto saved = hostState (*instance);
            auto head = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
            ASSERT_NE (head, nullptr);
            ASSERT_NE (head->getChildByName ("IComponent"), nullptr);
            const auto changed = withComponentChunk (*head, chunk);
            instance->setStateInformation (changed.getData(), (int) changed.getSize());
        }

        // The processor's own state inside a chunk the wrapper wrote with JUCE's tail.
        static juce::MemoryBlock processorPart (const juce::MemoryBlock& chunk)
        {
            const auto tail = juceTail (false).getSize();
            return chunk.getSize() > tail ? juce::MemoryBlock (chunk.getData(), chunk.getSize() - tail) : juce::MemoryBlock();
        }

        std::unique_ptr<juce::AudioPluginInstance> instance;
        Steinberg::Vst::IComponent* component = nullptr;
        juce::AudioProcessorParameter* tempo = nullptr;
        juce::AudioProcessorParameter* bypass = nullptr;
    };
}

TEST_F (HostVst3StateTail, WrittenTailIsJucesOwnForm)
{
    for (const bool bypassed : { true, false })
    {
        bypass->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
        hostState (*instance);   // hands the value to the plug-in, as a host's save does
        const auto chunk = vst3::chunkOf (*component);
        const auto tail = juceTail (bypassed);
        ASSERT_GT (chunk.getSize(), tail.getSize());
        EXPECT_TRUE (juce::MemoryBlock (static_cast<const char*> (chunk.getData()) + chunk.getSize() - tail.getSize(), tail.getSize()) == tail)
            << "bypassed " << bypassed;
    }
}

TEST_F (HostVst3StateTail, RealChunksRestoreWithAndWithoutTheTail)
{
    // Another instance's state: TEMPO moved and bypass on, saved by the plug-in itself.
    auto source = createInstance();
    ASSERT_NE (source, nullptr);
    auto* sourceTempo = byName (*source, "TEMPO");
    ASSERT_NE (sourceTempo, nullptr);
    sourceTempo->setValueNotifyingHost (0.75f);
    source->getBypassParameter()->setValueNotifyingHost (1.0f);
    const auto sourceState = hostState (*source);
    const auto sourceChunk = vst3::chunkOf (*vst3::componentOf (*source));
    const auto processorState = processorPart (sourceChunk);
    ASSERT_TRUE (joined (processorState, juceTail (true)) == sourceChunk) << "the source instance did not save its bypass flag";

    // The host's saved state restores whole, the bypass flag with it, and is written back the same.
    instance->setStateInformation (sourceState.getData(), (int) sourceState.getSize());
    EXPECT_NEAR (tempo->getValue(), sourceTempo->getValue(), 1.0e-6f);
    EXPECT_EQ (bypass->getValue(), 1.0f);
    EXPECT_TRUE (vst3::chunkOf (*component) == sourceChunk);

    // A chunk without any tail (the processor's state alone) restores that state and leaves the
    // bypass flag as it was.
    auto fresh = createInstance();
    ASSERT_NE (fresh, nullptr);
    const auto freshProcessorState = processorPart (vst3::chunkOf (*vst3::componentOf (*fresh)));
    restoreThroughHost (freshProcessorState);
    EXPECT_NEAR (tempo->getValue(), byName (*fresh, "TEMPO")->getValue(), 1.0e-6f);
    EXPECT_EQ (bypass->getValue(), 1.0f);
    EXPECT_TRUE (vst3::chunkOf (*component) == joined (freshProcessorState, juceTail (true)));

    // A host whose stream tells its size and hands the chunk over in pieces: they are put together
    // in order.
    ASSERT_GT (sourceChunk.getSize(), 2000u);
    PiecemealStream stream (sourceChunk, 1000);
    component->setState (&stream);
    EXPECT_TRUE (vst3::chunkOf (*component) == sourceChunk);
}

TEST_F (HostVst3StateTail, DamagedTailRefusesTheWholeChunk)
{
    tempo->setValueNotifyingHost (0.25f);
    bypass->setValueNotifyingHost (1.0f);
    const auto before = hostState (*instance);   // also hands the values to the plug-in
    const auto chunkBefore = vst3::chunkOf (*component);
    ASSERT_GT (chunkBefore.getSize(), juceTail (true).getSize());

    // A processor state that would move TEMPO back, from a fresh instance: a chunk that reaches the
    // processor shows in the state.
    auto fresh = createInstance();
    ASSERT_NE (fresh, nullptr);
    const auto other = processorPart (vst3::chunkOf (*vst3::componentOf (*fresh)));
    ASSERT_GT (std::abs (byName (*fresh, "TEMPO")->getValue() - 0.25f), 1.0e-3f);

    const auto realTree = Bytes().text (privateId).count (1).text ("Bypass").count (1).byte (3).count (0).block();
    const auto realSection = section (realTree);

    // Two million nested trees: a chain of single children, 10 MB.
    const auto chain = [] {
        Bytes b;
        b.text (privateId).count (0).count (1);
        for (int i = 0; i < 2000000; ++i)
            b.text ("A").count (0).count (i + 1 < 2000000 ? 1 : 0);
        return b.block();
    }();

    struct Case { const char* what; std::function<juce::MemoryBlock()> chunk; };
    const Case cases[] = {
        { "a private size one byte past the chunk",
          [&] { return joined (other, section (realTree, other.getSize() + realTree.getSize() + 1)); } },
        { "a private size far past the chunk",
          [&] { return joined (other, section (realTree, 1u << 20)); } },
        { "a wrapping private size (0xfff0be1c) on a 123-byte chunk",
          [&] { return joined (filler (123 - 31), section ({}, 0xfff0be1cu)); } },
        { "a private size of 2^64-1",
          [&] { return joined (other, section (realTree, ~(juce::uint64) 0)); } },
        { "a private size of 200 on a 123-byte chunk",
          [&] { return joined (filler (123 - 31), section ({}, 200)); } },
        { "a private tree claiming 2^31 properties",
          [&] { return joined (other, section (Bytes().text (privateId).count (0x7fffffff).text ("Bypass").count (1).byte (2).count (0).block())); } },
        { "a private tree claiming 2^31 children",
          [&] { return joined (other, section (Bytes().text (privateId).count (1).text ("Bypass").count (1).byte (2).count (0x7fffffff).block())); } },
        { "two million nested private trees (10 MB)",
          [&] { return joined (other, section (chain)); } },
        { "a chain of 100 nested private trees",
          [&] {
              Bytes b;
              b.text (privateId).count (0).count (1);
              for (int i = 0; i < 100; ++i)
                  b.text ("A").count (0).count (i + 1 < 100 ? 1 : 0);
              return joined (other, section (b.block()));
          } },
        { "a Bypass held as an array claiming 2^31 elements",
          [&] { return joined (other, section (Bytes().text (privateId).count (1).text ("Bypass").count (6).byte (7).count (0x7fffffff).count (0).block())); } },
        { "a private tree cut short",
          [&] { return joined (other, section (juce::MemoryBlock (realTree.getData(), realTree.getSize() - 3))); } },
    };

    for (const auto& c : cases)
    {
        const auto chunk = c.chunk();

        // The component's own entry refuses the chunk within a second (in milliseconds here).
        {
            HangWatch watch (std::string ("IComponent::setState with ") + c.what, std::chrono::seconds (1));
            restoreChunk (chunk);
        }
        EXPECT_TRUE (vst3::chunkOf (*component) == chunkBefore) << c.what;

        // As a host reopening a session: the component's chunk, then the controller told, so the
        // host's parameter values are the plug-in's again. (JUCE's hosting itself takes about a
        // second to read the 10 MB case from its own saved form.)
        {
            HangWatch watch (std::string ("a host restoring a chunk with ") + c.what);
            restoreThroughHost (chunk);
        }
        EXPECT_NEAR (tempo->getValue(), 0.25f, 1.0e-6f) << c.what;
        EXPECT_EQ (bypass->getValue(), 1.0f) << c.what;
        EXPECT_TRUE (hostState (*instance) == before) << c.what;
    }

    // The same entry takes the same processor state with a sound section: TEMPO moves back and the
    // bypass flag is cleared.
    restoreChunk (joined (other, realSection));
    EXPECT_TRUE (vst3::chunkOf (*component) == joined (other, juceTail (false)));
}
