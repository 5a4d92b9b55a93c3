// Work off the audio thread that a user or a host waits for: creating a processor (a host scan
// does this for every plug-in), saving and restoring the state, and loading each factory preset.
// Counters: us_mean, us_worst and us_budget per operation; at exit the program prints them as
// a table beside their budgets (create and restore under 20 ms, a factory preset under 5 ms).

#include "content/FactoryList.h"
#include "processor/TalvOskaProcessor.h"
#include "tests/support/TempHome.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace
{
    using Clock = std::chrono::steady_clock;

    double microsecondsSince (Clock::time_point started)
    {
        return std::chrono::duration<double, std::micro> (Clock::now() - started).count();
    }

    struct OfflineFigures
    {
        double meanUs = 0.0;
        double worstUs = 0.0;
        double budgetUs = 0.0;
        long long runs = 0;
    };

    class OfflineSummary
    {
    public:
        void record (const std::string& name, const OfflineFigures& f)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            rows[name] = f;
        }

        ~OfflineSummary()
        {
            if (rows.empty())
                return;
            std::printf ("\nTALV OSKA off the audio thread\n");
            std::printf ("%-26s %7s %10s %10s %10s  %s\n", "operation", "runs", "mean ms", "worst ms", "budget ms", "verdict");
            for (const auto& [name, f] : rows)
                std::printf ("%-26s %7lld %10.3f %10.3f %10.1f  %s\n", name.c_str(), f.runs, f.meanUs / 1000.0,
                             f.worstUs / 1000.0, f.budgetUs / 1000.0,
                             f.meanUs > f.budgetUs ? "OVER BUDGET" : f.worstUs > f.budgetUs ? "worst over budget" : "ok");
        }

    private:
        std::mutex mutex;
        std::map<std::string, OfflineFigures> rows;
    };

    OfflineSummary offlineSummary;

    // Times one operation per iteration (manual time) and reports it beside its budget.
    template <typename Setup, typename Operation>
    void timeEach (benchmark::State& state, const std::string& name, double budgetUs, Setup&& setup, Operation&& operation)
    {
        OfflineFigures f;
        f.budgetUs = budgetUs;
        double totalUs = 0.0;
        for (auto _ : state)
        {
            setup();
            const auto started = Clock::now();
            operation();
            const double us = microsecondsSince (started);
            state.SetIterationTime (us * 1.0e-6);
            totalUs += us;
            f.worstUs = std::max (f.worstUs, us);
            ++f.runs;
        }
        f.meanUs = f.runs > 0 ? totalUs / (double) f.runs : 0.0;
        state.counters["us_mean"] = f.meanUs;
        state.counters["us_worst"] = f.worstUs;
        state.counters["us_budget"] = budgetUs;
        offlineSummary.record (name, f);
        if (f.meanUs > budgetUs)
            state.SetLabel ("OVER BUDGET");
    }

    // A state as large as the material allows: four ringer clips of 512 notes, sixteen town
    // chords of eight notes, the busy tower's settings.
    void fillLargeState (TalvOskaProcessor& p)
    {
        auto& material = p.held.material;
        material.town.assign (16, std::vector<int> { 48, 52, 55, 59, 62, 65, 69, 72 });
        for (int r = 0; r < 4; ++r)
        {
            auto& clip = material.ringerClips[r];
            clip.beats = 4.0;
            clip.notes.clear();
            for (int i = 0; i < 512; ++i)
            {
                ClipNote n;
                n.start = i / 128.0;
                n.length = 1.0 / 64.0;
                n.note = 36 + (i * 7 + r) % 60;
                n.velocity = 30 + i % 90;
                clip.notes.push_back (n);
            }
        }
        p.publishMaterial();
        for (int r = 0; r < 4; ++r)
        {
            auto* on = p.towerParams[TowerIndex::ringer (r, TowerIndex::rOn)];
            on->setValueNotifyingHost (1.0f);
        }
    }
}

static void CreateProcessor (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TempHome home;
    std::unique_ptr<TalvOskaProcessor> processor;
    timeEach (state, "create processor", 20000.0,
              [&] { processor.reset(); },
              [&] { processor = std::make_unique<TalvOskaProcessor>(); });
    processor.reset();
}
BENCHMARK (CreateProcessor)->UseManualTime()->Unit (benchmark::kMillisecond);

static void SaveState (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TempHome home;
    TalvOskaProcessor processor;
    fillLargeState (processor);
    juce::MemoryBlock block;
    timeEach (state, "save state", 20000.0,
              [&] { block.reset(); },
              [&] { processor.getStateInformation (block); });
    state.counters["bytes"] = (double) block.getSize();
}
BENCHMARK (SaveState)->UseManualTime()->Unit (benchmark::kMillisecond);

static void RestoreState (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TempHome home;
    juce::MemoryBlock block;
    {
        TalvOskaProcessor source;
        fillLargeState (source);
        source.getStateInformation (block);
    }
    TalvOskaProcessor processor;
    timeEach (state, "restore state", 20000.0,
              [] {},
              [&] { processor.setStateInformation (block.getData(), (int) block.getSize()); });
}
BENCHMARK (RestoreState)->UseManualTime()->Unit (benchmark::kMillisecond);

// One iteration loads one factory preset, walking the whole list in turn.
static void LoadFactoryPreset (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TempHome home;
    TalvOskaProcessor processor;
    const int count = (int) factoryList().size();
    int index = 0;
    timeEach (state, "load factory preset", 5000.0,
              [] {},
              [&] { processor.loadFactoryPreset (index); index = (index + 1) % count; });
    state.counters["presets"] = count;
}
BENCHMARK (LoadFactoryPreset)->UseManualTime()->Unit (benchmark::kMillisecond);
