#include "support/EngineHarness.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// The tower played through a real processor: held keys, host transport and settings in,
// MIDI out compared event by event.

namespace
{
    using TI = int;
    namespace T = TowerIndex;

    constexpr double rate48k = 48000.0;
    constexpr int step16 = 6000;   // a 1/16 step at 120 BPM and 48 kHz

    struct Ev
    {
        juce::int64 sample;
        int status;   // with the channel
        int data1;
        int data2;

        bool operator== (const Ev& o) const
        {
            return sample == o.sample && status == o.status && data1 == o.data1 && data2 == o.data2;
        }
    };

    std::ostream& operator<< (std::ostream& os, const Ev& e)
    {
        return os << "{" << e.sample << ", 0x" << std::hex << e.status << std::dec << ", " << e.data1
                  << ", " << e.data2 << "}";
    }

    std::vector<Ev> events (const EngineHarness& h)
    {
        std::vector<Ev> list;
        for (const auto& e : h.output)
        {
            const auto* d = e.message.getRawData();
            const int n = e.message.getRawDataSize();
            list.push_back ({ e.sample, d[0], n > 1 ? d[1] : -1, n > 2 ? d[2] : -1 });
        }
        return list;
    }

    std::vector<Ev> noteOns (const EngineHarness& h)
    {
        std::vector<Ev> list;
        for (const auto& e : events (h))
            if ((e.status & 0xf0) == 0x90 && e.data2 > 0)
                list.push_back (e);
        return list;
    }

    std::vector<Ev> noteOffs (const EngineHarness& h)
    {
        std::vector<Ev> list;
        for (const auto& e : events (h))
            if ((e.status & 0xf0) == 0x80)
                list.push_back (e);
        return list;
    }

    // A processor with every ringer but A off, no human feel, no weight: values follow the
    // rules exactly.
    struct Tower
    {
        TempHome home;
        std::unique_ptr<EngineHarness> h;

        explicit Tower (int block = 512, double rate = rate48k)
            : h (std::make_unique<EngineHarness> (rate, block))
        {
            set (T::human, 0.0f);
            set (T::weight, 0.0f);
            for (int r = 1; r < 4; ++r)
                set (T::ringer (r, T::rOn), 0.0f);
        }

        void set (int index, float v) { h->setTower (index, v); }
        void ringer (int r, int k, float v) { h->setTower (T::ringer (r, k), v); }
        void key (juce::int64 at, int note, bool on = true)
        {
            h->addInput (at, on ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 100)
                                : juce::MidiMessage::noteOff (1, note));
        }
        void run (juce::int64 samples) { h->run (samples); }
        TowerDisplay display() { return h->processor.tower.towerDisplay; }
    };

    // Plain Bob Minimus, the first lead and the lead head: rows of bell indices (0 the treble).
    const int plainBobMinimus[9][4] = {
        { 0, 1, 2, 3 }, { 1, 0, 3, 2 }, { 1, 3, 0, 2 }, { 3, 1, 2, 0 }, { 3, 2, 1, 0 },
        { 2, 3, 0, 1 }, { 2, 0, 3, 1 }, { 0, 2, 1, 3 }, { 0, 2, 3, 1 },
    };
}

// Keys C E G C held under FOLLOW ring as four bells, highest first; ringer A rings Plain Bob
// on them at 1/16 through PLAIN (K o o o), every row a handstroke or a backstroke.
TEST (TowerEngine, PlainBobOnHeldKeysIsExact)
{
    for (int block : { 512, 480, 64, 4096 })
    {
        Tower t (block);
        for (int n : { 60, 64, 67, 72 })
            t.key (0, n);
        t.run (9 * 4 * step16);

        const int bells[4] = { 72, 67, 64, 60 };
        std::vector<Ev> expectedOn, expectedOff;
        for (int row = 0; row < 9; ++row)
        {
            for (int place = 0; place < 4; ++place)
            {
                const int s = row * 4 + place;
                const double accent = place == 0 ? 1.0 : 0.82;   // PLAIN: K o o o
                const double stroke = row % 2 == 0 ? 1.0 : 0.94;
                const int velocity = (int) std::nearbyint (96 * accent * stroke);
                const int note = bells[plainBobMinimus[row][place]];
                expectedOn.push_back ({ (juce::int64) s * step16, 0x90, note, velocity });
                expectedOff.push_back ({ (juce::int64) s * step16 + 3600, 0x80, note, 0 });   // GATE 0.6 of a step
            }
        }

        EXPECT_EQ (noteOns (*t.h), expectedOn) << "block " << block;
        EXPECT_EQ (noteOffs (*t.h), expectedOff) << "block " << block;
        EXPECT_EQ (t.h->allocations, 0u);

        const auto d = t.display();
        EXPECT_EQ (d.bellSource, 1);
        EXPECT_EQ (d.bellCount, 4);
        EXPECT_EQ (d.ringers[0].changes, 9);   // the ninth row has been rung through
        EXPECT_EQ (d.ringers[0].leadLength, 8);
    }
}
