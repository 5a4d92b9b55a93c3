// Every reader of outside XML through its real entry point, on the heaviest well-formed input of
// each kind (tests/support/HeavyXml.h) as large as that reader reads: the MIDI map file while a
// processor is created, the editor settings, the standalone program's settings, a user preset, a
// sibling preset and a host's state. At exit the program prints, for each, the time and the
// memory it took beside their budgets: under 0.5 s on one core and under 100 MB.
//
// The memory is the heap the read held at its worst: the most bytes live at once during the read
// minus the bytes live just before it, worst of the runs. The allocator front linked into this
// program (tests/support/AllocationCounter.cpp) counts every block from malloc, calloc, realloc,
// the aligned allocators and operator new, in this program and in the libraries it loads (expat,
// JUCE's HeapBlock, libstdc++), while it is live, so memory freed by an earlier row and reused
// counts again. Not counted: thread stacks, memory mapped directly, and the allocator's own
// slack beyond each block's usable size.

#include "content/PresetFiles.h"
#include "content/StateText.h"
#include "editor/EditorSettings.h"
#include "editor/StandaloneSettings.h"
#include "processor/MidiMap.h"
#include "processor/PresetLoading.h"
#include "processor/TalvOskaProcessor.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HeavyXml.h"
#include "tests/support/TempHome.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace
{
    using Clock = std::chrono::steady_clock;

    constexpr double budgetMs = 500.0;
    constexpr double budgetMb = 100.0;

    constexpr double bytesPerMb = 1024.0 * 1024.0;

    struct Row
    {
        double meanMs = 0.0, worstMs = 0.0, peakMb = 0.0;
        int runs = 0;
    };

    struct Summary
    {
        std::map<std::string, Row> rows;

        ~Summary()
        {
            if (rows.empty())
                return;
            std::printf ("\nReaders of outside XML at their caps (budget %.0f ms, %.0f MB of heap live at once above what was live before)\n", budgetMs, budgetMb);
            std::printf ("%-62s %5s %9s %9s %9s %9s %8s  %s\n", "reader, input", "runs", "mean ms", "worst ms", "budget", "peak MB",
                         "budget", "verdict");
            for (const auto& [name, r] : rows)
                std::printf ("%-62s %5d %9.1f %9.1f %9.0f %9.1f %8.0f  %s\n", name.c_str(), r.runs, r.meanMs, r.worstMs, budgetMs,
                             r.peakMb, budgetMb, r.worstMs > budgetMs || r.peakMb > budgetMb ? "OVER BUDGET" : "ok");
        }
    };

    Summary summary;

    struct Reader
    {
        const char* name;
        std::string root, entry;
        size_t bytes;
        // Writes the input where the reader finds it (before the clock starts), then reads it.
        std::function<void (const std::string&)> place;
        std::function<void()> read;
    };

    struct Context
    {
        juce::ScopedJuceInitialiser_GUI juce;
        TempHome home;
        std::unique_ptr<TalvOskaProcessor> processor = std::make_unique<TalvOskaProcessor>();
        juce::MemoryBlock state;
    };

    // Made at the first reader's run and kept to the end (JUCE shut down from a static
    // destructor at exit frees its DeletedAtShutdown list twice).
    Context& context()
    {
        static auto* c = new Context();
        return *c;
    }

    void writeFile (const juce::File& file, const std::string& text)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithData (text.data(), text.size());
    }

    juce::File homeFile (const char* name) { return context().home.dir().getChildFile (name); }

    const std::vector<Reader>& readers()
    {
        static const std::vector<Reader> list {
            { "MIDI map file", "MIDI_MAP", "<LINK channel=\"2\" cc=\"%\" param=\"tempo\"/>", (size_t) MidiMap::maxFileBytes,
              [] (const std::string& t) { writeFile (context().processor->midiMap->midiMapFile(), t); },
              [] { TalvOskaProcessor p; benchmark::DoNotOptimize (p.midiMap.get()); } },
            { "editor settings", "PROPERTIES", "<VALUE name=\"random\" val=\"%\"/>", (size_t) EditorSettings::maxFileBytes,
              [] (const std::string& t) { writeFile (EditorSettings::settingsFile(), t); },
              [] { EditorSettings s; benchmark::DoNotOptimize (s.skin()); } },
            { "standalone settings", "PROPERTIES", "<VALUE name=\"lastStateFile\" val=\"%\"/>", (size_t) StandaloneSettings::maxFileBytes,
              [] (const std::string& t) { writeFile (homeFile ("standalone.settings"), t); },
              [] { StandaloneSettings s (homeFile ("standalone.settings")); benchmark::DoNotOptimize (s.getAllProperties().size()); } },
            { "user preset", "TALV_OSKA", "<PARAM id=\"tempo\" value=\"%\"/>", (size_t) maxUserPresetBytes,
              [] (const std::string& t) { writeFile (homeFile ("heavy.oska"), t); },
              [] { benchmark::DoNotOptimize (loadUserPreset (*context().processor, homeFile ("heavy.oska"))); } },
            { "sibling preset", "TALV_MORVATEK", "<PARAM id=\"rate\" value=\"%\"/>", (size_t) maxMorvatekPresetBytes,
              [] (const std::string& t) { writeFile (homeFile ("heavy.morvatek"), t); },
              [] { benchmark::DoNotOptimize (context().processor->importMorvatekPreset (homeFile ("heavy.morvatek"))); } },
            { "host state", "TALV_OSKA", "<PARAM id=\"tempo\" value=\"%\"/>", (size_t) maxStateBytes,
              [] (const std::string& t)
              {
                  auto& s = context().state;
                  s.reset();
                  juce::MemoryOutputStream out (s, false);
                  out.writeInt (0x21324356);
                  out.writeInt ((int) t.size() + 1);
                  out.write (t.data(), t.size() + 1);
              },
              [] { context().processor->setStateInformation (context().state.getData(), (int) context().state.getSize()); } },
        };
        return list;
    }

    void registerAll()
    {
        const auto kinds = heavyXml ("r", "<e a=\"%\"/>", 0);
        for (size_t r = 0; r < readers().size(); ++r)
        {
            for (size_t k = 0; k < kinds.size(); ++k)
            {
                const auto name = std::string (readers()[r].name) + ", " + kinds[k].what;
                benchmark::RegisterBenchmark (("Reader/" + name).c_str(), [r, k, name] (benchmark::State& state)
                {
                    const auto& reader = readers()[r];
                    reader.place (heavyXml (reader.root, reader.entry, reader.bytes)[k].text);
                    Row row;
                    double total = 0.0;
                    for (auto _ : state)
                    {
                        const HeapPeak heap;
                        const auto started = Clock::now();
                        reader.read();
                        const double ms = std::chrono::duration<double, std::milli> (Clock::now() - started).count();
                        const double mb = (double) heap.bytesAbove() / bytesPerMb;
                        state.SetIterationTime (ms / 1000.0);
                        total += ms;
                        row.worstMs = std::max (row.worstMs, ms);
                        row.peakMb = std::max (row.peakMb, mb);
                        ++row.runs;
                    }
                    row.meanMs = row.runs > 0 ? total / row.runs : 0.0;
                    state.counters["ms_worst"] = row.worstMs;
                    state.counters["mb_peak"] = row.peakMb;
                    summary.rows[name] = row;
                    if (row.worstMs > budgetMs || row.peakMb > budgetMb)
                        state.SetLabel ("OVER BUDGET");
                })->UseManualTime()->Iterations (3)->Unit (benchmark::kMillisecond);
            }
        }
    }

    const int registered = (registerAll(), 0);
}
