// The nine audio-thread scenarios of the real-time benchmark (bench/RealTimeScenarios.h), run
// for a few hundred blocks at three block sizes: processBlock allocates nothing after the first
// block, and no block sends more events or bytes than the output room prepareToPlay reserved.

#include "bench/RealTimeScenarios.h"
#include "support/AllocationCounter.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

TEST (RealTimeScenarios, NoAllocationAndOutputWithinItsRoom)
{
    TempHome home;
    for (int i = 0; i < scenarioCount; ++i)
    {
        const Scenario scenario = scenarioAt (i);
        for (int blockSize : { 32, 512, 4096 })
        {
            SCOPED_TRACE (testing::Message() << scenarioName (scenario) << ", block " << blockSize);
            ScenarioRig rig (scenario, blockSize);

            rig.beginBlock();
            rig.process();
            rig.endBlock();

            std::size_t allocations = 0;
            int maxEvents = 0, maxBytes = 0, events = 0;
            for (int block = 0; block < 300; ++block)
            {
                rig.beginBlock();
                {
                    AllocationCounter counter;
                    rig.process();
                    allocations += counter.count();
                }
                events += rig.endBlock();
                maxEvents = std::max (maxEvents, rig.lastEvents);
                maxBytes = std::max (maxBytes, rig.lastBytes);
            }

            EXPECT_EQ (allocations, 0u);
            EXPECT_LE (maxEvents, BlockEvents::maxEvents);
            EXPECT_LE (maxBytes, TowerEngine::outputBytes);
            EXPECT_LE (maxBytes, HarpEngine::kOutputBytes);
            if (scenario != Scenario::idle)
            {
                EXPECT_GT (events, 0);   // the scenario plays: the run is no empty loop
            }
        }
    }
}
