// Where a plain block's time goes inside TALV OSKA: the whole processBlock against the engines
// alone (the tower's and the harp's runBlock with the same values, input and playhead), in the
// light scenarios at 64 samples. The difference is what the processor costs around the engines
// (parameter snapshot, input filter, MIDI map, playhead, silence, instrument switch). Each is the
// mean over the blocks of the fastest of three identical runs, block by block.
//
// At exit the program prints the split; talv_oska_hosted_bench gives the hosting floor beside it.

#include "RealTimeScenarios.h"
#include "tests/support/TempHome.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace
{
    constexpr int splitBlock = 64;
    constexpr int splitBlocks = 20000;

    struct Split
    {
        double wholeUs = 0.0;
        double engineUs = 0.0;
    };

    class SplitSummary
    {
    public:
        void record (Scenario s, const Split& split)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            rows[(int) s] = split;
        }

        ~SplitSummary()
        {
            if (rows.empty())
                return;
            std::printf ("\nTALV OSKA at 48 kHz, %d-sample blocks: processBlock split (mean us per block)\n", splitBlock);
            std::printf ("%-19s %12s %12s %12s\n", "scenario", "processBlock", "engines", "around them");
            for (const auto& [s, split] : rows)
                std::printf ("%-19s %12.3f %12.3f %12.3f\n", scenarioName ((Scenario) s), split.wholeUs, split.engineUs,
                             split.wholeUs - split.engineUs);
        }

    private:
        std::mutex mutex;
        std::map<int, Split> rows;
    };

    SplitSummary splitSummary;

    using Clock = std::chrono::steady_clock;

    double since (Clock::time_point t0, Clock::time_point t1)
    {
        return std::chrono::duration<double, std::micro> (t1 - t0).count();
    }

    // The engines alone for one block, as processBlock would run them.
    double engineBlock (ScenarioRig& rig, float* tower, float* harp)
    {
        auto& p = rig.processor;
        for (int i = 0; i < kTowerParamCount; ++i)
            tower[i] = p.towerRaw[i]->load();
        for (int i = 0; i < kHarpParamCount; ++i)
            harp[i] = p.harpRaw[i]->load();
        harp[HarpIndex::tempo] = tower[TowerIndex::tempo];
        BlockTiming timing;
        timing.bpm = rig.head.bpm;
        timing.numerator = rig.head.numerator;
        timing.ppq = rig.head.ppq;
        timing.playing = rig.head.playing;
        timing.numSamples = rig.block;
        const int instrument = juce::jlimit (0, 2, (int) tower[TowerIndex::instrument]);

        const auto t0 = Clock::now();
        if (instrument != 1)
            p.tower.runBlock (rig.midi, tower, timing);
        if (instrument != 0)
            p.harp.runBlock (rig.midi, harp, timing);
        return since (t0, Clock::now());
    }

    double wholeBlock (ScenarioRig& rig)
    {
        const auto t0 = Clock::now();
        rig.process();
        return since (t0, Clock::now());
    }

    void splitBench (benchmark::State& state, Scenario scenario)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        TempHome home;
        float tower[kTowerParamCount], harp[kHarpParamCount];

        auto timeRuns = [&] (bool engineOnly)
        {
            std::vector<double> best ((size_t) splitBlocks, 1.0e9);
            for (int run = 0; run < 3; ++run)
            {
                ScenarioRig rig (scenario, splitBlock);
                for (int b = 0; b < splitBlocks; ++b)
                {
                    rig.beginBlock();
                    const double us = engineOnly ? engineBlock (rig, tower, harp) : wholeBlock (rig);
                    rig.endBlock();
                    best[(size_t) b] = std::min (best[(size_t) b], us);
                }
            }
            double sum = 0.0;
            for (double t : best)
                sum += t;
            return sum / splitBlocks;
        };

        Split split;
        for (auto _ : state)
        {
            split.wholeUs = timeRuns (false);
            split.engineUs = timeRuns (true);
        }
        state.counters["us_process_block"] = split.wholeUs;
        state.counters["us_engines"] = split.engineUs;
        state.counters["us_around"] = split.wholeUs - split.engineUs;
        splitSummary.record (scenario, split);
    }

    const bool registered = []
    {
        for (const auto s : { Scenario::idle, Scenario::defaultTown, Scenario::harpTypical })
        {
            const std::string name = std::string ("Split/") + scenarioName (s);
            benchmark::RegisterBenchmark (name.c_str(), splitBench, s)->Iterations (1)->Unit (benchmark::kMicrosecond);
        }
        return true;
    }();
}
