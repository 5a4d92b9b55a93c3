#include "support/EngineHarness.h"
#include "support/TempHome.h"
#include "engine/Cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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

namespace
{
    std::vector<juce::int64> onsets (const EngineHarness& h)
    {
        std::vector<juce::int64> list;
        for (const auto& e : noteOns (h))
            list.push_back (e.sample);
        return list;
    }

    // Every note-on is followed, on its channel and note, by a note-off.
    bool everyNoteEnds (const EngineHarness& h)
    {
        std::map<std::pair<int, int>, int> open;
        for (const auto& e : events (h))
        {
            if ((e.status & 0xf0) == 0x90 && e.data2 > 0)
                ++open[{ e.status & 0x0f, e.data1 }];
            else if ((e.status & 0xf0) == 0x80 || (e.status & 0xf0) == 0x90)
                open[{ e.status & 0x0f, e.data1 }] = 0;
            else if ((e.status & 0xf0) == 0xb0 && (e.data1 == 123 || e.data1 == 120))
                for (auto& [k, n] : open)
                    if (k.first == (e.status & 0x0f))
                        n = 0;
        }
        for (const auto& [k, n] : open)
            if (n != 0)
                return false;
        return true;
    }

    size_t noteOnsIn (const std::vector<Ev>& list)
    {
        return (size_t) std::count_if (list.begin(), list.end(), [] (const Ev& e)
                                       { return (e.status & 0xf0) == 0x90 && e.data2 > 0; });
    }

    void holdKeys (Tower& t, std::initializer_list<int> keys)
    {
        for (int n : keys)
            t.key (0, n);
    }
}

// SWING moves every second step late by SWING x 0.66 of a step.
TEST (TowerEngine, SwingDelaysOddSteps)
{
    Tower t;
    t.set (T::swing, 0.5f);
    holdKeys (t, { 60, 64, 67, 72 });
    t.run (8 * step16);

    std::vector<juce::int64> expected;
    for (int s = 0; s < 8; ++s)
        expected.push_back (s * step16 + (s % 2 == 1 ? 1980 : 0));   // 0.5 x 0.66 x 6000
    EXPECT_EQ (onsets (*t.h), expected);
}

// GAP: after every second row one step stays silent (the open handstroke); the card runs on.
TEST (TowerEngine, GapLeavesAStepBeforeEveryOtherRow)
{
    Tower t;
    t.set (T::gap, 1.0f);
    holdKeys (t, { 48, 52, 55, 60, 64, 67 });
    t.run (40 * step16);

    std::vector<juce::int64> expected;
    for (int s = 0; s < 40; ++s)
        if (s != 12 && s != 25 && s != 38)   // rows of 6: after rows 2, 4 and 6
            expected.push_back (s * step16);
    EXPECT_EQ (onsets (*t.h), expected);
}

// WEIGHT lets the lower bells ring longer: GATE x step x (1 + WEIGHT x 1.5 x pos).
TEST (TowerEngine, WeightLengthensLowerBells)
{
    Tower t;
    t.set (T::weight, 1.0f);
    holdKeys (t, { 60, 64, 67, 72 });
    t.run (4 * step16);

    const std::vector<Ev> expected = { { 3600, 0x80, 72, 0 }, { 6000 + 5400, 0x80, 67, 0 },
                                       { 12000 + 7200, 0x80, 64, 0 } };
    EXPECT_EQ (noteOffs (*t.h), expected);   // the tenor (9000 samples) is still sounding
}

// Cards shape the steps: TWILL rests every third step; EUCLID 3 of 8; SHIFT moves the card on
// each time round.
TEST (TowerEngine, CardsChooseTheSoundingSteps)
{
    struct Case { int card, pulses, steps, shift; std::vector<int> sounding; };
    const Case cases[] = {
        { CardChoice::twill, 5, 8, 0, { 0, 1, 3, 4, 6, 7, 9, 10 } },
        { CardChoice::euclid, 3, 8, 0, { 0, 3, 6, 8, 11 } },
        { CardChoice::basket, 5, 8, 1, { 0, 1, 4, 7, 10, 11 } },   // K o . . then o . . K then . . K o
    };
    for (const auto& c : cases)
    {
        Tower t;
        t.ringer (0, T::rCard, (float) c.card);
        t.ringer (0, T::rPulses, (float) c.pulses);
        t.ringer (0, T::rSteps, (float) c.steps);
        t.ringer (0, T::rShift, (float) c.shift);
        holdKeys (t, { 60, 64, 67, 72 });
        t.run (12 * step16);

        std::vector<juce::int64> expected;
        for (int s : c.sounding)
            if (s < 12)
                expected.push_back (s * step16);
        EXPECT_EQ (onsets (*t.h), expected) << "card " << c.card;
    }
}

// FIRE strikes every bell at once from the lowest up, STRUM spreads them over up to half a
// step (notes past the block wait for their block), a BOB lifts the lowest bell an octave.
TEST (TowerEngine, FireStrikesAllBellsWithStrumAndCalls)
{
    Tower t;
    t.ringer (0, T::rMethod, 7.0f);
    t.ringer (0, T::rStrum, 1.0f);
    holdKeys (t, { 60, 64, 67, 72 });
    t.key (0, 24);   // BOB by the call key
    t.run (2 * step16);

    // 1 x 0.25 x 0.5 / 4 beats apart = 750 samples.
    const int v0 = (int) std::nearbyint (96 * 1.0 * 1.0 * 0.9);    // K, handstroke
    const int v1 = (int) std::nearbyint (96 * 0.82 * 0.94 * 0.9);  // o, backstroke
    const std::vector<Ev> expected = {
        { 0, 0x90, 60, v0 }, { 750, 0x90, 64, v0 }, { 1500, 0x90, 67, v0 }, { 2250, 0x90, 72, v0 },
        { 6000, 0x90, 72, v1 }, { 6750, 0x90, 64, v1 }, { 7500, 0x90, 67, v1 }, { 8250, 0x90, 72, v1 },
    };
    EXPECT_EQ (noteOns (*t.h), expected);
    EXPECT_EQ (t.display().callsTaken, 1);
    for (const auto& e : events (*t.h))
        EXPECT_NE (e.data1, 24) << "a call key never leaves";
}

// Calls and touches at Plain Bob Minimus's lead end: a bob (14) brings rounds, a single
// (1234) keeps the row.
TEST (TowerEngine, CallsAndTouchesActAtTheLeadEnd)
{
    const int bells[4] = { 72, 67, 64, 60 };
    struct Case { const char* name; int callKey; int touch; int row8[4]; };
    const Case cases[] = {
        { "plain", 0, 0, { 0, 2, 3, 1 } },
        { "bob key", 24, 0, { 0, 1, 2, 3 } },
        { "single key", 26, 0, { 0, 2, 1, 3 } },
        { "touch B", 0, 1, { 0, 1, 2, 3 } },
        { "touch S", 0, 5, { 0, 2, 1, 3 } },
    };
    for (const auto& c : cases)
    {
        Tower t;
        t.set (T::touch, (float) c.touch);
        holdKeys (t, { 60, 64, 67, 72 });
        if (c.callKey != 0)
            t.key (step16 * 10, c.callKey);   // during the lead; waits for its end
        t.run (9 * 4 * step16);

        const auto ons = noteOns (*t.h);
        ASSERT_EQ (ons.size(), 36u) << c.name;
        for (int place = 0; place < 4; ++place)
            EXPECT_EQ (ons[(size_t) (32 + place)].data1, bells[c.row8[place]]) << c.name << " place " << place;
    }
}

// The town moves one chord per bar while the host plays and no key is held; the last bar of a
// day rings the key's own chord.
TEST (TowerEngine, TownFollowsTheBarsAndTheDay)
{
    {
        Tower t;
        t.h->playHead.playing = true;
        t.h->playHead.ppq = 20.0;   // bar 5 of 4/4: chord 5 mod 4 = 1 (F A C)
        t.run (512);
        const auto d = t.display();
        EXPECT_EQ (d.townChord, 1);
        EXPECT_EQ (d.bellSource, 3);
        ASSERT_GT (d.bellCount, 0);
        for (int i = 0; i < d.bellCount; ++i)
        {
            const int pc = d.bell[i] % 12;
            EXPECT_TRUE (pc == 5 || pc == 9 || pc == 0) << d.bell[i];
        }
        EXPECT_FALSE (noteOns (*t.h).empty());
    }
    {
        Tower t;
        t.set (T::dayOn, 1.0f);
        t.set (T::dayBars, 0.0f);   // 16 bars
        t.h->playHead.playing = true;
        t.h->playHead.ppq = 15 * 4.0;   // the last bar of the day
        t.run (512);
        const auto d = t.display();
        EXPECT_EQ (d.bellSource, 4);
        EXPECT_EQ (d.townChord, 3);
        for (int i = 0; i < d.bellCount; ++i)
        {
            const int pc = d.bell[i] % 12;   // A minor: A C E
            EXPECT_TRUE (pc == 9 || pc == 0 || pc == 4) << d.bell[i];
        }
    }
}

// The day's light rises to noon at 75 % and is gone from 95 %; B, C and D wake as it rises.
TEST (TowerEngine, DayLightAndWakingRingers)
{
    struct Case { double beat; float light; bool bAwake, dAwake; };
    const Case cases[] = {
        { 0.0, 0.0f, false, false },
        { 48.0, 1.0f, true, true },      // bar 12 of 16: noon
        { 60.8, 0.0f, false, false },    // bar 15.2: night
        { 24.0, 0.5f, true, false },     // f = 0.375: half way to noon, smooth(0.5) = 0.5
    };
    for (const auto& c : cases)
    {
        Tower t;
        t.set (T::dayOn, 1.0f);
        t.set (T::dayBars, 0.0f);
        t.set (T::dayDepth, 1.0f);
        for (int r = 1; r < 4; ++r)
            t.ringer (r, T::rOn, 1.0f);
        t.h->playHead.playing = true;
        t.h->playHead.ppq = c.beat;
        t.run (1);
        const auto d = t.display();
        EXPECT_NEAR (d.dayLight, c.light, 1e-4f) << c.beat;
        EXPECT_EQ (d.dayLength, 16);
        EXPECT_TRUE (d.ringers[0].awake);
        EXPECT_EQ (d.ringers[1].awake != 0, c.bAwake) << c.beat;
        EXPECT_EQ (d.ringers[3].awake != 0, c.dAwake) << c.beat;
    }
}

// MPE OUT: the set-up at sample 0, then each note on the next free member channel with its
// bend; JUST tunes E over C by -13.69 cents.
TEST (TowerEngine, MpeSetUpAndJustBends)
{
    Tower t;
    t.set (T::mpe, 1.0f);
    t.set (T::tuning, 1.0f);
    holdKeys (t, { 60, 64, 67 });
    t.run (3 * step16);

    const auto all = events (*t.h);
    ASSERT_GE (all.size(), 48u);
    std::vector<Ev> setUp (all.begin(), all.begin() + 48);
    std::vector<Ev> expected = { { 0, 0xb0, 101, 0 }, { 0, 0xb0, 100, 6 }, { 0, 0xb0, 6, 15 } };
    for (int ch = 2; ch <= 16; ++ch)
        for (const auto& [cc, v] : { std::pair { 101, 0 }, { 100, 0 }, { 6, 48 } })
            expected.push_back ({ 0, 0xb0 + ch - 1, cc, v });
    EXPECT_EQ (setUp, expected);

    // Bells G E C; 1.96 cents is +3 steps of the bend, -13.69 is -23.
    std::vector<Ev> notes;
    for (size_t i = 48; i < all.size(); ++i)
        if ((all[i].status & 0xf0) != 0x80)
            notes.push_back (all[i]);
    const int g = 8192 + 3, e = 8192 - 23, c = 8192;
    const std::vector<Ev> expectedNotes = {
        { 0, 0xe1, g & 0x7f, g >> 7 }, { 0, 0x91, 67, 96 },
        { 6000, 0xe2, e & 0x7f, e >> 7 }, { 6000, 0x92, 64, 79 },
        { 12000, 0xe3, c & 0x7f, c >> 7 }, { 12000, 0x93, 60, 79 },
    };
    EXPECT_EQ (notes, expectedNotes);
}

// LATCH keeps the chord after the keys are let go; a new key after a release starts a new
// chord; LATCH off forgets it at once.
TEST (TowerEngine, LatchKeepsAndReplacesTheChord)
{
    Tower t;
    t.set (T::latch, 1.0f);
    holdKeys (t, { 60, 64, 67 });
    for (int n : { 60, 64, 67 })
        t.key (1000, n, false);
    t.run (2 * step16);
    EXPECT_EQ (t.display().bellCount, 3);
    EXPECT_EQ (t.display().bell[0], 67);

    t.key (t.h->position + 10, 62);
    t.key (t.h->position + 20, 62, false);
    t.run (step16);
    auto d = t.display();
    ASSERT_EQ (d.bellCount, 2);   // one key rings with its octave
    EXPECT_EQ (d.bell[0], 74);
    EXPECT_EQ (d.bell[1], 62);

    t.set (T::latch, 0.0f);
    const auto before = noteOns (*t.h).size();
    t.run (4 * step16);
    EXPECT_EQ (noteOns (*t.h).size(), before);   // no key, no latch, host stopped: silence
    EXPECT_TRUE (everyNoteEnds (*t.h));
}

// INPUT: FOLLOW reduces the keys, BELL rings one key's partials, CHORD voices the key's chord.
TEST (TowerEngine, InputModesMakeTheBells)
{
    struct Case { int input; int bells; std::vector<int> keys; std::vector<int> expected; };
    const Case cases[] = {
        { 0, 6, { 60, 64, 67 }, { 67, 64, 60 } },
        { 0, 6, { 60 }, { 72, 60 } },
        { 2, 8, { 60 }, { 84, 79, 75, 72, 67, 63, 60, 48 } },
        { 2, 3, { 60 }, { 67, 63, 60 } },
    };
    for (const auto& c : cases)
    {
        Tower t;
        t.set (T::input, (float) c.input);
        t.set (T::bells, (float) c.bells);
        for (int n : c.keys)
            t.key (0, n);
        t.run (512);
        const auto d = t.display();
        EXPECT_EQ (d.bellSource, 1);
        EXPECT_EQ (std::vector<int> (d.bell, d.bell + d.bellCount), c.expected);
    }

    Tower chord;
    chord.set (T::input, 1.0f);
    chord.set (T::colour, 0.0f);
    chord.key (0, 57);   // A in A minor: A C E
    chord.run (512);
    const auto d = chord.display();
    ASSERT_GT (d.bellCount, 0);
    for (int i = 0; i < d.bellCount; ++i)
        EXPECT_TRUE (d.bell[i] % 12 == 9 || d.bell[i] % 12 == 0 || d.bell[i] % 12 == 4) << d.bell[i];
}

// THRU passes the keys on; call keys never leave; other messages always do; CC 123 silences
// the tower at once and is passed on.
TEST (TowerEngine, ThruCallKeysAndAllNotesOff)
{
    Tower t;
    t.set (T::thru, 1.0f);
    t.ringer (0, T::rGate, 2.0f);
    holdKeys (t, { 60, 64 });
    t.key (0, 26);
    t.h->addInput (100, juce::MidiMessage::pitchWheel (1, 9000));
    t.h->addInput (3000, juce::MidiMessage::allNotesOff (1));
    t.run (6000);

    const auto all = events (*t.h);
    auto has = [&all] (const Ev& e) { return std::find (all.begin(), all.end(), e) != all.end(); };
    EXPECT_TRUE (has ({ 0, 0x90, 60, 100 }));
    EXPECT_TRUE (has ({ 0, 0x90, 64, 100 }));
    EXPECT_TRUE (has ({ 100, 0xe0, 9000 & 0x7f, 9000 >> 7 }));
    EXPECT_TRUE (has ({ 3000, 0xb0, 123, 0 }));
    for (const auto& e : all)
        EXPECT_NE (e.data1, 26);

    // The ringer's first bell (64) sounds from 0; the all-notes-off ends it at the start of its
    // block (2560 = 5 x 512), and nothing rings once the keys are gone.
    EXPECT_TRUE (has ({ 0, 0x90, 64, 96 }));
    EXPECT_TRUE (has ({ 2560, 0x80, 64, 0 }));
    EXPECT_EQ (noteOns (*t.h).size(), 3u);
    EXPECT_TRUE (everyNoteEnds (*t.h));
}

// The host stopping with no key held ends every sounding tower note; a stopped clock strikes
// nothing.
TEST (TowerEngine, HostStopEndsTheNotes)
{
    Tower t;
    t.ringer (0, T::rGate, 2.0f);
    t.h->playHead.playing = true;
    t.run (10 * step16 + 100);
    ASSERT_FALSE (noteOns (*t.h).empty());
    EXPECT_FALSE (everyNoteEnds (*t.h));

    t.h->playHead.playing = false;
    const auto stopAt = t.h->position;
    const auto before = noteOns (*t.h).size();
    t.run (10 * step16);
    EXPECT_EQ (noteOns (*t.h).size(), before);
    EXPECT_TRUE (everyNoteEnds (*t.h));
    for (const auto& e : noteOffs (*t.h))
        EXPECT_TRUE (e.sample < stopAt || e.sample == stopAt) << e;
}

// Fresh processors with the same input and a human feel play the same notes; a prepare seeds
// the tower's random generator again.
TEST (TowerEngine, HumanFeelRepeats)
{
    auto play = []
    {
        Tower t;
        t.set (T::human, 0.8f);
        t.set (T::weight, 0.5f);
        t.ringer (1, T::rOn, 1.0f);
        holdKeys (t, { 55, 60, 64, 67, 71 });
        t.run (24 * step16);
        return events (*t.h);
    };
    const auto a = play();
    EXPECT_EQ (a, play());
    EXPECT_GT (noteOnsIn (a), 24u);

    Tower t;
    holdKeys (t, { 60, 64 });
    t.run (4 * step16);
    t.h->processor.prepareToPlay (rate48k, 512);
    juce::Random fresh (0x4F534B41);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (t.h->processor.tower.towerRandom.nextFloat(), fresh.nextFloat());
}

// A note struck again before the end of the block in which its last strike ended is ended at
// its own end, not at the new strike.
TEST (TowerEngine, RestruckNoteEndsAtItsOwnEnd)
{
    Tower t (8192);
    t.ringer (0, T::rMethod, 7.0f);   // FIRE: the same notes every step
    t.ringer (0, T::rRate, 8.0f);     // 1/32: 3000 samples
    t.ringer (0, T::rGate, 0.05f);    // 150 samples
    holdKeys (t, { 60, 67 });
    t.run (8192);

    for (const auto& off : noteOffs (*t.h))
        EXPECT_EQ (off.sample % 3000, 150) << off;
    EXPECT_EQ (noteOffs (*t.h).size(), 6u);   // steps at 0, 3000, 6000; two bells each
}

// Notes whose start falls past the block wait for their block; a stopped clock drops them.
TEST (TowerEngine, ParkedNotesWaitAndAStopDropsThem)
{
    Tower t (256);
    t.ringer (0, T::rMethod, 7.0f);
    t.ringer (0, T::rStrum, 1.0f);
    holdKeys (t, { 60, 64, 67, 72 });
    for (int n : { 60, 64, 67, 72 })
        t.key (300, n, false);   // the clock stops at the block after 300
    t.run (4 * step16);

    // The first strike at 0 sent 60 at once and parked 64 (750), 67 (1500) and 72 (2250);
    // the clock stopped in the block from 512, so they never start.
    const std::vector<Ev> expected = { { 0, 0x90, 60, 86 } };
    EXPECT_EQ (noteOns (*t.h), expected);
    EXPECT_TRUE (everyNoteEnds (*t.h));
}

// After a long silence without bells the ringers pick up at once, without walking every
// missed step.
TEST (TowerEngine, SilenceWithoutBellsIsSkippedInConstantTime)
{
    Tower t;
    t.set (T::townOn, 0.0f);
    t.h->playHead.playing = true;
    t.h->playHead.ppq = 1.0e8;
    t.run (1024);
    t.h->processor.tower.ringers[0].lastStep = 0;   // the last step dealt with, long ago

    t.set (T::townOn, 1.0f);
    const auto started = juce::Time::getMillisecondCounterHiRes();
    t.run (2 * step16);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0);
    EXPECT_EQ (noteOns (*t.h).size(), 2u);
}

// Malformed input: a one-byte note-on and a two-byte note-off are passed on as they are and
// never read past their data; a block of no samples produces nothing at sample -1.
TEST (TowerEngine, ShortMessagesAndEmptyBlocks)
{
    TempHome home;
    TalvOskaProcessor p;
    p.prepareToPlay (rate48k, 512);
    auto* thru = p.towerParams[T::thru];
    thru->setValueNotifyingHost (1.0f);

    juce::MidiBuffer midi;
    const juce::uint8 shortOn[1] = { 0x90 };
    const juce::uint8 shortOff[2] = { 0x80, 60 };
    midi.addEvent (shortOn, 1, 0);
    midi.addEvent (shortOff, 2, 1);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 2);
    juce::AudioBuffer<float> audio (2, 512);
    p.processBlock (audio, midi);

    int shortOnes = 0;
    for (const auto m : midi)
        if (m.numBytes < 3)
            ++shortOnes;
    EXPECT_EQ (shortOnes, 2);
    EXPECT_EQ (p.tower.heldCount, 1);

    // A held key and the internal clock running: an empty block sends nothing before 0.
    for (int i = 0; i < 3; ++i)
    {
        juce::AudioBuffer<float> none (2, 0);
        juce::MidiBuffer empty;
        p.processBlock (none, empty);
        for (const auto m : empty)
            EXPECT_GE (m.samplePosition, 0);
    }
    juce::MidiBuffer next;
    p.processBlock (audio, next);
    for (const auto m : next)
        EXPECT_GE (m.samplePosition, 0);
}

// A flood of input cannot push the output past its room, and no note-off is lost to it.
TEST (TowerEngine, FloodedBlockKeepsItsNoteOffs)
{
    Tower t (4096);
    t.set (T::thru, 1.0f);
    for (int r = 0; r < 4; ++r)
    {
        t.ringer (r, T::rOn, 1.0f);
        t.ringer (r, T::rMethod, 7.0f);
        t.ringer (r, T::rRate, 8.0f);
        t.ringer (r, T::rGate, 2.0f);
        t.ringer (r, T::rChannel, (float) (r + 1));
    }
    holdKeys (t, { 48, 52, 55, 60, 64, 67, 71, 72 });
    for (int i = 0; i < 6000; ++i)
        t.h->addInput (4096 + i % 4096, juce::MidiMessage::controllerEvent (1, 1, i % 128));
    t.run (4 * 4096);

    juce::int64 blockBytes[4] = {};
    for (const auto& e : t.h->output)
        blockBytes[e.sample / 4096] += 6 + e.message.getRawDataSize();
    for (auto bytes : blockBytes)
        EXPECT_LE (bytes, TowerEngine::outputBytes);

    // Let go and let everything end.
    for (int n : { 48, 52, 55, 60, 64, 67, 71, 72 })
        t.key (t.h->position, n, false);
    t.run (4 * 4096);
    EXPECT_TRUE (everyNoteEnds (*t.h));
    EXPECT_EQ (t.h->processor.tower.soundingCount, 0);
}

// The busiest settings (four ringers at 1/32 with FIRE on eight bells, a touch to look ahead,
// MPE with just tuning, strum and human feel, keys coming and going) allocate nothing inside
// processBlock and keep every block short.
TEST (TowerEngine, BusyBlocksAllocateNothing)
{
    Tower t (256);
    t.set (T::mpe, 1.0f);
    t.set (T::tuning, 1.0f);
    t.set (T::human, 1.0f);
    t.set (T::touch, 7.0f);
    t.set (T::gap, 1.0f);
    t.set (T::dayOn, 1.0f);
    t.set (T::swing, 0.75f);
    for (int r = 0; r < 4; ++r)
    {
        t.ringer (r, T::rOn, 1.0f);
        t.ringer (r, T::rMethod, r == 0 ? 7.0f : (float) (r + 1));
        t.ringer (r, T::rRate, 8.0f);
        t.ringer (r, T::rStrum, 1.0f);
        t.ringer (r, T::rGate, 2.0f);
    }
    const int keys[8] = { 48, 52, 55, 59, 60, 64, 67, 71 };
    for (int i = 0; i < 400; ++i)
    {
        t.key (i * 1000, keys[i % 8], (i / 8) % 2 == 0);
        if (i % 50 == 0)
            t.key (i * 1000 + 7, i % 100 == 0 ? 24 : 26);
    }
    t.h->playHead.playing = true;   // the town rings while no key is held
    const auto started = juce::Time::getMillisecondCounterHiRes();
    t.run (400 * 1000);
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;

    EXPECT_EQ (t.h->allocations, 0u);
    EXPECT_GT (noteOns (*t.h).size(), 500u);   // 133 steps of 1 to 8 bells for A alone
    EXPECT_LT (elapsed / t.h->blocksRun, 2.0) << "ms per block";
}

namespace
{
    // Index of each struck note among the bells (highest first).
    std::vector<int> struckBells (const EngineHarness& h, const std::vector<int>& bells)
    {
        std::vector<int> list;
        for (const auto& e : noteOns (h))
            list.push_back ((int) (std::find (bells.begin(), bells.end(), e.data1) - bells.begin()));
        return list;
    }
}

// Every method strikes its rows in order, one bell per step; Grandsire on six bells rings
// Doubles with the tenor covering (its second row 2 1 3 5 4 6).
TEST (TowerEngine, EveryMethodStrikesItsRows)
{
    const std::vector<int> bells = { 72, 69, 67, 64, 62, 60 };
    for (int method : { 0, 1, 2, 3, 4, 5, 6 })
    {
        Tower t;
        t.ringer (0, T::rMethod, (float) method);
        for (int n : bells)
            t.key (0, n);
        t.run (60 * step16);

        RowStepper stepper;
        stepper.restart (6, method);
        std::vector<int> expected;
        while (expected.size() < 60)
        {
            for (int p = 0; p < stepper.rowLength && expected.size() < 60; ++p)
                expected.push_back (stepper.row[p]);
            stepper.stepRow();
        }
        const auto struck = struckBells (*t.h, bells);
        EXPECT_EQ (struck, expected) << "method " << method;

        if (method == RowStepper::methodGrandsire)
        {
            const std::vector<int> second (struck.begin() + 6, struck.begin() + 12);
            EXPECT_EQ (second, (std::vector<int> { 1, 0, 2, 4, 3, 5 }));
            for (size_t i = 5; i < struck.size(); i += 6)
                EXPECT_EQ (struck[i], 5) << "the tenor covers";
        }
    }
}

// The CLIP ringer plays its clip's notes through its card, backwards with REVERSE, moved onto
// the bells' pitch classes with RE-KEY; notes outside the clip are not played and wild values
// are held in range.
TEST (TowerEngine, ClipRingerPlaysItsClip)
{
    auto clip = []
    {
        RingerClip c;
        c.beats = 2.0;
        c.notes = { { 0.0, 0.25, 61, 100 }, { 0.5, 0.5, 65, 80 }, { 1.0, 0.25, 200, 100 },
                    { -1.0, 0.25, 62, 100 }, { std::nan (""), 0.25, 62, 100 }, { 2.5, 0.25, 62, 100 },
                    { 1.5, 1.0e300, 64, 1000 } };
        return c;
    };

    struct Case { bool reverse, rekey; bool keys; std::vector<Ev> expected; };
    const Case cases[] = {
        // PLAIN card: steps 0 and 4 are accents (x 1.12); VELOCITY 96 scales the clip's.
        { false, false, false, { { 0, 0x90, 61, 108 }, { 12000, 0x90, 65, 77 },
                                 { 24000, 0x90, 127, 108 }, { 36000, 0x90, 64, 122 } } },
        { true, false, false, { { 0, 0x90, 64, 127 }, { 18000, 0x90, 127, 96 },
                                { 24000, 0x90, 65, 86 }, { 42000, 0x90, 61, 96 } } },
        // Keys C E G: C# goes down to C, F down to E, 200 (G#) down to G, then held at 127.
        { false, true, true, { { 0, 0x90, 60, 108 }, { 12000, 0x90, 64, 77 },
                               { 24000, 0x90, 127, 108 }, { 36000, 0x90, 64, 122 } } },
    };
    for (const auto& c : cases)
    {
        Tower t;
        t.h->processor.held.material.ringerClips[0] = clip();
        t.h->processor.publishMaterial();
        t.ringer (0, T::rMethod, 8.0f);
        t.set (T::reverse (0), c.reverse ? 1.0f : 0.0f);
        t.set (T::rekey (0), c.rekey ? 1.0f : 0.0f);
        t.set (T::townOn, 0.0f);
        t.h->playHead.playing = true;
        if (c.keys)
            holdKeys (t, { 60, 64, 67 });
        t.run (48000);

        EXPECT_EQ (noteOns (*t.h), c.expected) << "reverse " << c.reverse << " rekey " << c.rekey;
        EXPECT_EQ (t.display().ringers[0].method, 8);
        EXPECT_EQ (t.display().ringers[0].currentBell, -1);
    }
}

// TAKE: an armed tap opens with a tempo record and then records every note as sent.
TEST (TowerEngine, TakeTapRecordsTempoAndNotes)
{
    Tower t;
    t.h->processor.tower.towerTap.armed.store (true);
    holdKeys (t, { 60, 64, 67, 72 });
    t.run (2 * step16);

    auto& tap = t.h->processor.tower.towerTap;
    std::vector<TakeEvent> got;
    int s1, n1, s2, n2;
    tap.fifo.prepareToRead (tap.fifo.getNumReady(), s1, n1, s2, n2);
    for (int i = 0; i < n1; ++i) got.push_back (tap.events[s1 + i]);
    for (int i = 0; i < n2; ++i) got.push_back (tap.events[s2 + i]);
    tap.fifo.finishedRead (n1 + n2);

    ASSERT_EQ (got.size(), 5u);   // tempo, on, off, on, off
    EXPECT_EQ (got[0].note, -1);
    EXPECT_EQ (got[0].bpm, 120.0f);
    EXPECT_EQ (got[0].time, 0.0);
    EXPECT_EQ (got[1].note, 72);
    EXPECT_TRUE (got[1].noteOn);
    EXPECT_EQ (got[1].velocity, 96);
    EXPECT_EQ (got[1].channel, 1);
    EXPECT_FALSE (got[2].noteOn);
    EXPECT_DOUBLE_EQ (got[2].time, 3600.0 / 24000.0);
    EXPECT_DOUBLE_EQ (got[3].time, 0.25);
}

// In the standalone program the tower runs at TEMPO from the first block, keys or not.
TEST (TowerEngine, StandaloneFollowsTempo)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    Tower t;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ (t.h->processor.wrapperType, juce::AudioProcessor::wrapperType_Standalone);
    t.set (T::tempo, 60.0f);   // a 1/16 step is 12000 samples
    t.run (4 * 12000);
    EXPECT_EQ (onsets (*t.h), (std::vector<juce::int64> { 0, 12000, 24000, 36000 }));
}

// A ringer whose next bell another ringer still sounds strikes the next place instead.
TEST (TowerEngine, RingerPassesOverABellAnotherRingerSounds)
{
    Tower t;
    t.ringer (0, T::rMethod, 0.0f);
    t.ringer (1, T::rOn, 1.0f);
    t.ringer (1, T::rMethod, 0.0f);
    t.ringer (1, T::rCard, 0.0f);
    t.ringer (1, T::rRate, 6.0f);
    t.ringer (1, T::rOctave, 0.0f);
    t.ringer (1, T::rChannel, 2.0f);
    holdKeys (t, { 60, 64, 67 });
    t.run (3 * step16);

    std::vector<std::pair<int, int>> struck;   // channel, note
    for (const auto& e : noteOns (*t.h))
        struck.push_back ({ (e.status & 0x0f) + 1, e.data1 });
    const std::vector<std::pair<int, int>> expected = { { 1, 67 }, { 2, 64 }, { 1, 64 }, { 2, 60 }, { 1, 60 }, { 2, 67 } };
    EXPECT_EQ (struck, expected);
}

// A new day starts every ringer's method again; so does the first block with new bells.
TEST (TowerEngine, NewDayRestartsTheRingers)
{
    Tower t;
    t.set (T::dayOn, 1.0f);
    t.set (T::dayBars, 0.0f);   // 16 bars of 4/4: 64 beats
    t.set (T::dayDepth, 0.0f);  // no light: only the restart shows
    t.h->playHead.playing = true;
    t.h->playHead.ppq = 62.0;
    holdKeys (t, { 60, 64, 67, 72 });
    t.run (2 * 24000);
    EXPECT_EQ (t.display().ringers[0].changes, 2);

    // The block that starts on beat 64 by the host's count (a hair before it) still belongs to
    // the old day; the next one starts the new day.
    t.run (step16 + 512);
    EXPECT_EQ (t.display().ringers[0].changes, 0);
    const auto ons = noteOns (*t.h);
    ASSERT_EQ (ons.size(), 10u);
    EXPECT_EQ (ons.back().data1, 72);   // rounds again, not the third row's second bell (60)
}

// Turning MPE OUT off, and a new prepare, end every sounding note.
TEST (TowerEngine, MpeSwitchAndPrepareEndTheNotes)
{
    Tower t;
    t.ringer (0, T::rGate, 2.0f);
    t.set (T::mpe, 1.0f);
    holdKeys (t, { 60, 64 });
    t.run (2 * step16 - 1000);
    ASSERT_EQ (t.h->processor.tower.soundingCount, 2);

    t.set (T::mpe, 0.0f);
    t.h->output.clear();
    t.run (512);
    ASSERT_EQ (noteOffs (*t.h).size(), 2u);
    EXPECT_EQ (noteOffs (*t.h)[0].sample, 2 * step16 - 1000);
    EXPECT_EQ (noteOffs (*t.h)[1].sample, 2 * step16 - 1000);

    t.run (step16);
    ASSERT_GT (t.h->processor.tower.soundingCount, 0);
    const int sounding = t.h->processor.tower.soundingCount;
    t.h->processor.prepareToPlay (rate48k, 512);
    t.h->output.clear();
    const auto at = t.h->position;
    t.run (512);
    int offsAtStart = 0;
    for (const auto& e : noteOffs (*t.h))
        if (e.sample == at)
            ++offsAtStart;
    EXPECT_EQ (offsAtStart, sounding);
}

// Without human feel the output does not depend on where blocks end, wherever the bells stay
// and the ringers do not meet (the bells are chosen once a block, and the ringers take their
// turns block by block, A to D, so two ringers sharing notes or MPE channels see each other's
// notes of the whole block): held keys within an octave, all four ringers an octave apart
// with their own methods, cards, rates and strum, and a bob; and one ringer over MPE with
// just tuning.
TEST (TowerEngine, OutputDoesNotDependOnTheBlockSize)
{
    auto play = [] (int block, bool mpe)
    {
        Tower t (block);
        if (mpe)
        {
            t.set (T::mpe, 1.0f);
            t.set (T::tuning, 1.0f);
        }
        else
        {
            for (int r = 1; r < 4; ++r)
                t.ringer (r, T::rOn, 1.0f);
            t.ringer (3, T::rOctave, -2.0f);   // B is at -1, C at +1
            t.ringer (3, T::rStrum, 0.8f);
        }
        t.set (T::weight, 0.7f);
        t.set (T::swing, 0.3f);
        t.h->playHead.playing = true;
        holdKeys (t, { 60, 62, 64, 67, 71 });
        t.key (30000, 24);
        t.run (8 * 4 * 24000);

        auto list = events (*t.h);
        std::stable_sort (list.begin(), list.end(), [] (const Ev& a, const Ev& b)
        {
            return std::tie (a.sample, a.status, a.data1, a.data2) < std::tie (b.sample, b.status, b.data1, b.data2);
        });
        return list;
    };
    for (bool mpe : { false, true })
    {
        const auto reference = play (512, mpe);
        EXPECT_GT (noteOnsIn (reference), 100u);
        for (int block : { 441, 64, 2048, 1 << 13 })
        {
            const auto other = play (block, mpe);
            EXPECT_EQ (other.size(), reference.size()) << "block " << block << " mpe " << mpe;
            const auto diff = std::mismatch (other.begin(), other.end(), reference.begin(), reference.end());
            if (diff.first != other.end())
                ADD_FAILURE() << "block " << block << " mpe " << mpe << ": " << *diff.first << " where 512 has " << *diff.second;
        }
    }
}

// Each woven card played by ringer A on four bells at 1/16, written as the card table has it:
// K strikes an accent, o a ring, . rests, and the card starts again after its length. Velocity
// 96 x 1.0 or 0.82 (accent or ring) x 1.0 or 0.94 (handstroke or backstroke row).
TEST (TowerEngine, WovenCardsRingAsTheirTable)
{
    struct Case { int card; const char* pattern; };
    const Case cases[] = {
        { CardChoice::plain, "K o o o" },
        { CardChoice::twill, "K o ." },
        { CardChoice::brokenTwill, "K o . o . . o o" },
        { CardChoice::basket, "K o . ." },
        { CardChoice::satin, "K . . o . . . o . ." },
        { CardChoice::houndstooth, "K o o o . . . . o o o o . . . ." },
        { CardChoice::diamond, "K . o . o o . o . K . o . . o ." },
        { CardChoice::herringbone, "K o . . o o . . . o o . . o o ." },
        { CardChoice::birdseye, "K . o . . o . o" },
        { CardChoice::monksbelt, "K o o o o . . o . o . . o o o o . . . ." },
        { CardChoice::lace, "K . . o . K . . o . . ." },
    };
    const int steps = 24;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pattern);
        std::string letters;
        for (const char* p = c.pattern; *p != 0; ++p)
            if (*p != ' ')
                letters += *p;

        Tower t;
        t.ringer (0, T::rCard, (float) c.card);
        holdKeys (t, { 60, 64, 67, 72 });
        t.run (steps * step16);

        std::vector<std::pair<juce::int64, int>> expected, got;
        int strikes = 0;
        for (int s = 0; s < steps; ++s)
        {
            const char l = letters[(size_t) s % letters.size()];
            if (l == '.')
                continue;
            const bool handstroke = (strikes++ / 4) % 2 == 0;
            const int velocity = l == 'K' ? (handstroke ? 96 : 90) : (handstroke ? 79 : 74);
            expected.emplace_back ((juce::int64) s * step16, velocity);
        }
        for (const auto& e : noteOns (*t.h))
            got.emplace_back (e.sample, e.data2);
        EXPECT_EQ (got, expected);
    }
}

// HUMAN with the tower's generator as a prepare seeds it: each strike draws u1 then u2, starts
// (int)(u1 x HUMAN x 0.12 x 6000) samples late and is (2 u2 - 1) x HUMAN x 18 louder or softer;
// its length stays GATE x a step.
TEST (TowerEngine, HumanStrikesFollowTheSeededDraws)
{
    Tower t;
    t.set (T::human, 0.5f);
    holdKeys (t, { 60, 64, 67, 72 });
    const int steps = 8;
    t.run (steps * step16);

    juce::Random draws (0x4F534B41);
    const int bells[4] = { 72, 67, 64, 60 };
    std::vector<Ev> expectedOn, expectedOff;
    for (int s = 0; s < steps; ++s)
    {
        const float u1 = draws.nextFloat();
        const float u2 = draws.nextFloat();
        const juce::int64 start = s * step16 + (int) (u1 * 0.5 * 0.12 * step16);
        const double base = 96.0 * (s % 4 == 0 ? 1.0 : 0.82) * (s < 4 ? 1.0 : 0.94);   // PLAIN; row 2 a backstroke
        const int velocity = (int) std::nearbyint ((2.0 * u2 - 1.0) * 0.5 * 18.0 + base);
        const int note = bells[plainBobMinimus[s / 4][s % 4]];
        expectedOn.push_back ({ start, 0x90, note, velocity });
        expectedOff.push_back ({ start + 3600, 0x80, note, 0 });
    }
    EXPECT_EQ (noteOns (*t.h), expectedOn);
    EXPECT_EQ (noteOffs (*t.h), expectedOff);

    // The first row worked out by hand from the seed's first draws (u1, u2): (0.108, 0.214),
    // (0.383, 0.420), (0.676, 0.531), (0.461, 0.750).
    const std::vector<Ev> firstRow { { 38, 0x90, 72, 91 }, { step16 + 137, 0x90, 67, 77 },
                                     { 2 * step16 + 243, 0x90, 64, 79 }, { 3 * step16 + 165, 0x90, 60, 83 } };
    const auto ons = noteOns (*t.h);
    ASSERT_GE (ons.size(), 4u);
    EXPECT_EQ (std::vector<Ev> (ons.begin(), ons.begin() + 4), firstRow);
}
