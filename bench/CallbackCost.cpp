// The audio callback's cost counted in instructions, which stay the same whatever else the
// machine does: scripts/callback-cost.sh runs each case below under callgrind, collecting only
// inside measured() (and so inside processBlock, a processor's constructor or a preset load),
// and divides by the count the case reports. Run without callgrind the cases only check that
// they run; their times are those of talv_oska_bench's other tables.
//
//   program_first/<scenario>  the first block after the host chose a factory program off the
//                             message thread, once for each program, the rig in the scenario
//   preset_first/<scenario>   the same with the preset loaded on the message thread
//   steady/<scenario>         1000 plain blocks after 200 blocks of warm-up
//   create                    creating a processor
//   load_preset               loading each factory preset in turn

#include "RealTimeScenarios.h"
#include "content/FactoryList.h"
#include "processor/TalvOskaProcessor.h"
#include "tests/support/TempHome.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

namespace
{
    // The one function whose instructions callgrind collects (--toggle-collect).
    template <typename Work>
    [[gnu::noinline]] void measured (Work&& work)
    {
        work();
        benchmark::ClobberMemory();
    }

    constexpr int blockSize = 64;

    void firstAfterEachProgram (benchmark::State& state, Scenario s, bool offMessageThread)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        TempHome home;
        const int count = (int) factoryList().size();
        for (auto _ : state)
        {
            for (int i = 1; i < count; ++i)
            {
                ScenarioRig rig (s, blockSize);
                for (int b = 0; b < 8; ++b) { rig.beginBlock(); rig.process(); rig.endBlock(); }
                if (offMessageThread)
                    std::thread ([&rig, i] { rig.processor.setCurrentProgram (i); }).join();
                else
                    rig.processor.loadFactoryPreset (i);
                rig.beginBlock();
                measured ([&rig] { rig.process(); });
                rig.endBlock();
            }
        }
        state.counters["measured"] = count - 1;
    }

    void steadyBlocks (benchmark::State& state, Scenario s)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        TempHome home;
        for (auto _ : state)
        {
            ScenarioRig rig (s, blockSize);
            for (int b = 0; b < 200; ++b) { rig.beginBlock(); rig.process(); rig.endBlock(); }
            for (int b = 0; b < 1000; ++b)
            {
                rig.beginBlock();
                measured ([&rig] { rig.process(); });
                rig.endBlock();
            }
        }
        state.counters["measured"] = 1000;
    }

    void createProcessor (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        TempHome home;
        for (auto _ : state)
        {
            std::unique_ptr<TalvOskaProcessor> p;
            measured ([&p] { p = std::make_unique<TalvOskaProcessor>(); });
        }
        state.counters["measured"] = 1;
    }

    void loadEachPreset (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        TempHome home;
        TalvOskaProcessor p;
        const int count = (int) factoryList().size();
        for (auto _ : state)
            for (int i = 0; i < count; ++i)
                measured ([&p, i] { p.loadFactoryPreset (i); });
        state.counters["measured"] = count;
    }

    const bool registered = []
    {
        struct Named { const char* name; Scenario scenario; };
        const Named programs[] = { { "idle", Scenario::idle }, { "default_town", Scenario::defaultTown },
                                   { "busy_tower", Scenario::busyTower }, { "harp_typical", Scenario::harpTypical },
                                   { "harp_stress", Scenario::harpStress } };
        for (const auto& n : programs)
        {
            benchmark::RegisterBenchmark ((std::string ("CallbackCost/program_first/") + n.name).c_str(),
                                          firstAfterEachProgram, n.scenario, true)->Iterations (1);
            benchmark::RegisterBenchmark ((std::string ("CallbackCost/preset_first/") + n.name).c_str(),
                                          firstAfterEachProgram, n.scenario, false)->Iterations (1);
            benchmark::RegisterBenchmark ((std::string ("CallbackCost/steady/") + n.name).c_str(),
                                          steadyBlocks, n.scenario)->Iterations (1);
        }
        benchmark::RegisterBenchmark ("CallbackCost/create", createProcessor)->Iterations (1);
        benchmark::RegisterBenchmark ("CallbackCost/load_preset", loadEachPreset)->Iterations (1);
        return true;
    }();
}
