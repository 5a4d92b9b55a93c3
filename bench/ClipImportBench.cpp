/*
 * Times reading one large MIDI clip, and importing it through a processor as the town or to the
 * harp. The clip is generated and written to a temporary file once, and the three benchmarks share
 * that file.
 */
#include "content/ClipImport.h"
#include "content/ClipReader.h"
#include "content/HarpClipImport.h"
#include "processor/TalvOskaProcessor.h"
#include "tests/support/MidiTestWriter.h"
#include "tests/support/TempHome.h"

#include <benchmark/benchmark.h>

namespace
{
    // About 1 MB of notes in four tracks, with overlapping and repeated notes.
    const miditest::Bytes& oneMegabyteClip()
    {
        static const miditest::Bytes bytes = []
        {
            // Starts lie 60 ticks apart and lengths are 90, 150 or 210, so a note outlasts the
            // next one's start. Pitches stay within 36 to 83 and repeat after 48 notes.
            std::vector<miditest::Track> tracks (4);
            for (int t = 0; t < 4; ++t)
                for (uint32_t i = 0; i < 33000; ++i)
                    tracks[(size_t) t].note (i * 60, 90 + (i % 3) * 60, 36 + (int) (i * 7 + (uint32_t) t * 5) % 48,
                                             40 + (int) (i % 80));
            return miditest::file (tracks, 480);
        }();
        return bytes;
    }

    juce::File clipFile()
    {
        // Written on the first call only, which the benchmarks make before their timed loops.
        static const juce::File file = []
        {
            auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("talv-oska-bench-clip.mid");
            f.replaceWithData (oneMegabyteClip().data(), oneMegabyteClip().size());
            return f;
        }();
        return file;
    }
}

static void BM_ReadTowerClip (benchmark::State& state)
{
    const auto file = clipFile();
    for (auto _ : state)
    {
        // Built anew so no iteration inherits earlier notes; its construction and destruction are
        // timed too.
        ClipReading clip;
        benchmark::DoNotOptimize (readTowerClip (file, clip));
        benchmark::DoNotOptimize (clip.notes.data());
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) file.getSize());
}
BENCHMARK (BM_ReadTowerClip)->Unit (benchmark::kMillisecond);

static void BM_ImportClipAsTown (benchmark::State& state)
{
    // Locals are destroyed in reverse order, so the processor goes while JUCE and the temporary
    // home still exist.
    juce::ScopedJuceInitialiser_GUI juce;
    TempHome home;
    TalvOskaProcessor processor;
    const auto file = clipFile();
    for (auto _ : state)
        benchmark::DoNotOptimize (processor.importClip (file, TalvOskaProcessor::ClipUse::town, 0));
}
BENCHMARK (BM_ImportClipAsTown)->Unit (benchmark::kMillisecond);

static void BM_ImportClipToHarp (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TempHome home;
    // One processor serves every iteration, so later imports meet the state earlier ones left.
    TalvOskaProcessor processor;
    const auto file = clipFile();
    for (auto _ : state)
        benchmark::DoNotOptimize (processor.importClipToHarp (file));
}
BENCHMARK (BM_ImportClipToHarp)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
