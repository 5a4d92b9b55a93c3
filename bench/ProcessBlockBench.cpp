// The audio callback under the nine scenarios of RealTimeScenarios.h at five block sizes,
// 48 kHz. Each benchmark iteration is one block; only processBlock is timed (manual time) and
// only processBlock is watched for heap allocations (the first block after prepare is left out
// of the allocation count; it is timed on its own).
//
// The engines are deterministic from prepareToPlay on (fixed random seeds, scripted input and
// playhead), so every block of a run does the same work when the run is replayed. The run is
// replayed twice and each block keeps its fastest time of the three: a block that was slow
// because the thread was preempted or interrupted is not slow in every run, a block that does
// more work is. The worst of those times is the engine's worst block.
//
// Counters per scenario and block size (the JSON reporter carries them exactly):
//   us_mean, pct_mean      wall time per block, mean over the first run, in microseconds and as
//                          a share of the block's real-time duration
//   us_first               the first block after prepareToPlay (fastest of the three runs), which
//                          must cost no more than a busy block
//   us_first_raw           the first run's first block as the wall clock saw it
//   us_preset              the first block after the host chose a factory program off the
//                          message thread at the end of the run (fastest of the three runs)
//   us_preset_budget       its budget: what that block cost before the program's values were
//                          reported again in it
//   us_worst, pct_worst    the worst block (fastest of three runs, see above)
//   us_worst_raw           the slowest block of the first run as the wall clock saw it
//   us_budget, pct_budget  the budget (-1 where none applies)
//   events_max             the most MIDI events one block sent
//   allocs                 heap allocations inside processBlock in all three runs (budget 0)
// At exit the program prints the whole table with each figure beside its budget. A scenario
// that allocates on the audio thread ends with an error ("AUDIO THREAD ALLOCATED").
//
// Blocks per run: 30 s of audio, at least 2000 blocks; the environment variable
// TALV_OSKA_BENCH_BLOCKS sets another count (the smoke test runs a few hundred).

#include "support/AllocationCounter.h"
#include "RealTimeScenarios.h"
#include "tests/support/TempHome.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
    constexpr int blockSizes[] = { 32, 64, 128, 512, 4096 };
    constexpr int replays = 2;

    struct Figures
    {
        double meanUs = 0.0;
        double worstUs = 0.0;
        double worstRawUs = 0.0;
        double firstUs = -1.0;
        double firstRawUs = 0.0;
        double presetUs = -1.0;
        double presetBudgetUs = -1.0;
        double blockUs = 0.0;
        double budgetUs = -1.0;
        int maxEvents = 0;
        std::size_t allocations = 0;
        long long blocks = 0;
    };

    // The last run of each scenario and block size, printed as one table at exit.
    class Summary
    {
    public:
        void record (Scenario s, int blockSize, const Figures& f)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            rows[{ (int) s, blockSize }] = f;
        }

        ~Summary()
        {
            if (rows.empty())
                return;
            std::printf ("\nTALV OSKA processBlock at 48 kHz: time per block as a share of the block's duration\n");
            std::printf ("%-19s %6s %7s %9s %9s %9s %10s %10s %10s %10s %10s %10s %10s %7s %7s  %s\n", "scenario", "block", "blocks",
                         "mean %", "worst %", "budget %", "mean us", "first raw", "first us", "preset us", "preset bgt",
                         "worst us", "budget us", "events", "allocs", "verdict");
            for (const auto& [key, f] : rows)
            {
                const bool hasBudget = f.budgetUs >= 0.0;
                const bool presetOver = f.presetBudgetUs >= 0.0 && f.presetUs > f.presetBudgetUs;
                const char* verdict = f.allocations > 0                       ? "ALLOCATES"
                                    : hasBudget && f.worstUs > f.budgetUs     ? "OVER BUDGET"
                                    : presetOver                              ? "PRESET OVER BUDGET"
                                    : hasBudget                               ? "ok"
                                                                              : "ok (no time budget)";
                char budgetPct[16] = "-", budgetUs[16] = "-", presetBudget[16] = "-";
                if (hasBudget)
                {
                    std::snprintf (budgetPct, sizeof (budgetPct), "%.3f", 100.0 * f.budgetUs / f.blockUs);
                    std::snprintf (budgetUs, sizeof (budgetUs), "%.1f", f.budgetUs);
                }
                if (f.presetBudgetUs >= 0.0)
                    std::snprintf (presetBudget, sizeof (presetBudget), "%.1f", f.presetBudgetUs);
                std::printf ("%-19s %6d %7lld %9.4f %9.4f %9s %10.3f %10.2f %10.2f %10.2f %10s %10.2f %10s %7d %7zu  %s\n",
                             scenarioName ((Scenario) key.first), key.second, f.blocks,
                             100.0 * f.meanUs / f.blockUs, 100.0 * f.worstUs / f.blockUs, budgetPct,
                             f.meanUs, f.firstRawUs, f.firstUs, f.presetUs, presetBudget, f.worstUs, budgetUs,
                             f.maxEvents, f.allocations, verdict);
            }
            std::printf ("worst: the slowest block after the first, each block timed at its fastest of %d identical runs;\n"
                         "first: the first block after prepareToPlay, timed the same way;\n"
                         "preset: the first block after the host chose a factory program off the message thread, timed the same way;\n"
                         "allocations: budget 0 in every scenario, counted after the first block.\n",
                         replays + 1);
        }

    private:
        std::mutex mutex;
        std::map<std::pair<int, int>, Figures> rows;
    };

    Summary summary;

    long long blocksPerRun (int blockSize)
    {
        if (const char* text = std::getenv ("TALV_OSKA_BENCH_BLOCKS"))
            if (const long long n = std::atoll (text); n > 0)
                return n;
        return std::max (2000LL, (long long) (30.0 * ScenarioRig::sampleRate) / blockSize);
    }

    // One block: the input in, processBlock timed and watched for allocations, the output read.
    double timeBlock (ScenarioRig& rig, Figures& f)
    {
        using Clock = std::chrono::steady_clock;
        rig.beginBlock();
        Clock::time_point started, finished;
        {
            AllocationCounter counter;
            started = Clock::now();
            rig.process();
            finished = Clock::now();
            f.allocations += counter.count();
        }
        f.maxEvents = std::max (f.maxEvents, rig.endBlock());
        return std::chrono::duration<double, std::micro> (finished - started).count();
    }

    // The first block after prepare: timed (its fastest of the runs), its allocations not counted.
    void firstBlock (ScenarioRig& rig, Figures& f)
    {
        using Clock = std::chrono::steady_clock;
        rig.beginBlock();
        const auto started = Clock::now();
        rig.process();
        const double us = std::chrono::duration<double, std::micro> (Clock::now() - started).count();
        if (f.firstUs < 0.0)
            f.firstRawUs = us;
        f.firstUs = f.firstUs < 0.0 ? us : std::min (f.firstUs, us);
        f.maxEvents = std::max (f.maxEvents, rig.endBlock());
    }

    // The factory program a host chooses at the end of each run: a tower program for the
    // scenarios that play the tower, a harp program for those that play the harp.
    int presetProgram (Scenario s) noexcept
    {
        switch (s)
        {
            case Scenario::harpTypical:
            case Scenario::harpStress:
            case Scenario::towerIntoHarp:
            case Scenario::inputFlood:
                return 148;
            default:
                return 5;
        }
    }

    // The budget of the first block after a program: what that block cost at a707c6e (before a
    // program's values were reported again in it), measured with this benchmark on the
    // development machine (the largest of three rounds' figures over the five block sizes,
    // rounded up to a whole microsecond). On a busy machine the figure moves by several
    // microseconds between runs; scripts/callback-cost.sh counts the same block's instructions,
    // which do not move.
    double presetBudgetMicroseconds (Scenario s) noexcept
    {
        switch (s)
        {
            case Scenario::idle:          return 10.0;
            case Scenario::defaultTown:   return 9.0;
            case Scenario::busyTower:     return 11.0;
            case Scenario::lookAhead:     return 11.0;
            case Scenario::clipStress:    return 8.0;
            case Scenario::harpTypical:   return 6.0;
            case Scenario::harpStress:    return 5.0;
            case Scenario::towerIntoHarp: return 9.0;
            case Scenario::inputFlood:    return 77.0;
        }
        return -1.0;
    }

    // The host chooses a factory program off the message thread (as a VST3 wrapper does when
    // the host automates its program), then the next block is timed and watched for
    // allocations; five times, INIT chosen in between (not timed), each run. The figure is the
    // fastest of them all.
    void presetBlocks (ScenarioRig& rig, Figures& f)
    {
        auto choose = [&rig] (int program) { std::thread ([&rig, program] { rig.processor.setCurrentProgram (program); }).join(); };
        for (int repeat = 0; repeat < 5; ++repeat)
        {
            choose (presetProgram (rig.scenario));
            const double us = timeBlock (rig, f);
            f.presetUs = f.presetUs < 0.0 ? us : std::min (f.presetUs, us);

            choose (0);
            rig.beginBlock();
            rig.process();
            rig.endBlock();
        }
    }

    void processBlockBench (benchmark::State& state, Scenario scenario, int blockSize)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        TempHome home;

        Figures f;
        f.blockUs = blockSize / ScenarioRig::sampleRate * 1.0e6;
        f.budgetUs = scenarioBudgetMicroseconds (scenario, blockSize);
        f.presetBudgetUs = presetBudgetMicroseconds (scenario);

        std::vector<double> times;
        times.reserve ((std::size_t) state.max_iterations);
        double totalUs = 0.0;
        {
            ScenarioRig rig (scenario, blockSize);
            firstBlock (rig, f);
            for (auto _ : state)
            {
                const double us = timeBlock (rig, f);
                state.SetIterationTime (us * 1.0e-6);
                totalUs += us;
                f.worstRawUs = std::max (f.worstRawUs, us);
                times.push_back (us);
            }
            presetBlocks (rig, f);
        }

        for (int replay = 0; replay < replays; ++replay)
        {
            ScenarioRig rig (scenario, blockSize);
            firstBlock (rig, f);
            for (auto& t : times)
                t = std::min (t, timeBlock (rig, f));
            presetBlocks (rig, f);
        }

        f.blocks = (long long) times.size();
        f.meanUs = f.blocks > 0 ? totalUs / (double) f.blocks : 0.0;
        for (double t : times)
            f.worstUs = std::max (f.worstUs, t);

        const double share = 100.0 / f.blockUs;
        state.counters["us_mean"] = f.meanUs;
        state.counters["us_worst"] = f.worstUs;
        state.counters["us_first"] = f.firstUs;
        state.counters["us_first_raw"] = f.firstRawUs;
        state.counters["us_preset"] = f.presetUs;
        state.counters["us_preset_budget"] = f.presetBudgetUs;
        state.counters["us_worst_raw"] = f.worstRawUs;
        state.counters["us_budget"] = f.budgetUs;
        state.counters["pct_mean"] = f.meanUs * share;
        state.counters["pct_worst"] = f.worstUs * share;
        state.counters["pct_budget"] = f.budgetUs >= 0.0 ? f.budgetUs * share : -1.0;
        state.counters["events_max"] = f.maxEvents;
        state.counters["allocs"] = (double) f.allocations;
        summary.record (scenario, blockSize, f);

        if (f.allocations > 0)
            state.SkipWithError ("AUDIO THREAD ALLOCATED inside processBlock");
        else if (f.budgetUs >= 0.0 && f.worstUs > f.budgetUs)
            state.SetLabel ("OVER BUDGET");
    }

    const bool registered = []
    {
        for (int i = 0; i < scenarioCount; ++i)
        {
            const auto scenario = scenarioAt (i);
            for (int blockSize : blockSizes)
            {
                const std::string name = std::string ("ProcessBlock/") + scenarioName (scenario) + "/" + std::to_string (blockSize);
                benchmark::RegisterBenchmark (name.c_str(), processBlockBench, scenario, blockSize)
                    ->Iterations (blocksPerRun (blockSize))
                    ->UseManualTime()
                    ->Unit (benchmark::kMicrosecond);
            }
        }
        return true;
    }();
}
