#include "support/EngineHarness.h"
#include "support/ProcessorProbe.h"
#include "support/TempHome.h"
#include "processor/MidiMap.h"

#include <gtest/gtest.h>

#include <memory>

// The audio callback around the engines: input filter, MIDI learn and map, instrument
// switches with their note-offs, bypass.

namespace
{
    namespace T = TowerIndex;

    struct Callback : ::testing::Test
    {
        TempHome home;
        std::unique_ptr<EngineHarness> h = std::make_unique<EngineHarness> (48000.0, 512);

        std::vector<juce::MidiMessage> out() const
        {
            std::vector<juce::MidiMessage> list;
            for (const auto& e : h->output)
                list.push_back (e.message);
            return list;
        }

        static bool same (const juce::MidiMessage& a, const juce::MidiMessage& b)
        {
            return a.getRawDataSize() == b.getRawDataSize()
                && std::memcmp (a.getRawData(), b.getRawData(), (size_t) a.getRawDataSize()) == 0;
        }

        bool sent (const juce::MidiMessage& m) const
        {
            for (const auto& e : h->output)
                if (same (e.message, m))
                    return true;
            return false;
        }

        float value (int towerIndex) const { return h->processor.towerParams[towerIndex]->getValue(); }
    };
}

// The input filter by CHANNEL IN and PROGRAM CHANGE, seen through the tower's THRU.
TEST_F (Callback, InputFilterByChannelAndProgramChange)
{
    struct Case { int channel; bool programs; bool note3, note4, clock, program3; };
    const Case cases[] = {
        { 0, true, true, true, true, true },
        { 3, true, true, false, true, true },
        { 3, false, true, false, true, false },
        { 0, false, true, true, true, false },
    };
    for (const auto& c : cases)
    {
        h = std::make_unique<EngineHarness> (48000.0, 512);
        h->setTower (T::thru, 1.0f);
        h->processor.setInputChannel (c.channel);
        h->processor.setProgramChange (c.programs);

        const auto on3 = juce::MidiMessage::noteOn (3, 60, (juce::uint8) 90);
        const auto on4 = juce::MidiMessage::noteOn (4, 62, (juce::uint8) 90);
        const auto clock = juce::MidiMessage::midiClock();
        const auto program = juce::MidiMessage::programChange (3, 7);
        h->addInput (0, on3);
        h->addInput (1, on4);
        h->addInput (2, clock);
        h->addInput (3, program);
        h->run (4 * 512);
        EXPECT_EQ (h->allocations, 0u);

        const auto info = "channel " + std::to_string (c.channel) + (c.programs ? " pc on" : " pc off");
        EXPECT_EQ (sent (on3), c.note3) << info;
        EXPECT_EQ (sent (on4), c.note4) << info;
        EXPECT_EQ (sent (clock), c.clock) << info;
        EXPECT_EQ (sent (program), c.program3) << info;
        EXPECT_EQ (h->processor.midiMap->pendingProgram.load(), c.program3 ? 7 : -1) << info;
    }
}

// A switch follows its controller on rising edges through 64 only; a knob follows every value.
TEST_F (Callback, MappedControllersMoveParameters)
{
    auto& map = *h->processor.midiMap;
    map.link[20].store (T::latch + 1);    // channel 1, controller 20
    map.link[21].store (T::colour + 1);   // channel 1, controller 21

    const int steps[] = { 63, 64, 100, 50, 70 };
    const float latchAfter[] = { 0.0f, 1.0f, 1.0f, 1.0f, 0.0f };
    for (int i = 0; i < 5; ++i)
    {
        h->addInput (h->position, juce::MidiMessage::controllerEvent (1, 20, steps[i]));
        h->addInput (h->position, juce::MidiMessage::controllerEvent (1, 21, steps[i]));
        h->run (512);
        EXPECT_EQ (value (T::latch), latchAfter[i]) << "step " << i;
        EXPECT_NEAR (value (T::colour), (float) steps[i] / 127.0f, 1e-4f) << "step " << i;   // the range snaps to 0.0001
    }
}

// Learning moves a control's link to the new controller; a program change pends even while
// learn is armed; an action link pends its action on a rising edge.
TEST_F (Callback, LearnMovesTheLinkAndProgramsStillPend)
{
    auto& map = *h->processor.midiMap;
    map.link[5].store (T::gap + 1);
    map.learnTarget.store (T::gap);

    h->addInput (0, juce::MidiMessage::programChange (1, 12));
    h->addInput (1, juce::MidiMessage::controllerEvent (2, 30, 10));
    h->run (512);

    EXPECT_EQ (map.link[5].load(), 0);
    EXPECT_EQ (map.link[128 + 30].load(), T::gap + 1);
    EXPECT_EQ (map.lastLearned.load(), 128 + 30 + 1);
    EXPECT_EQ (map.learnTarget.load(), -1);
    EXPECT_EQ (map.pendingProgram.load(), 12);
    EXPECT_EQ (value (T::gap), 0.0f);   // the learning message moves nothing

    map.link[40].store (midiActionBase + 3 + 1);   // BOB
    h->addInput (h->position, juce::MidiMessage::controllerEvent (1, 40, 127));
    h->run (512);
    EXPECT_EQ (map.pendingAction.load(), 3);
}

// Leaving THE TOWER for THE HARP ends the tower's notes in that block; the first block after a
// prepare flushes nothing.
TEST_F (Callback, InstrumentSwitchEndsTheTowersNotes)
{
    h->setTower (T::ringer (0, T::rGate), 2.0f);
    h->setTower (T::human, 0.0f);
    h->addInput (0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    h->addInput (0, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100));
    h->run (2048);
    const int sounding = h->processor.tower.soundingCount;
    ASSERT_GT (sounding, 0);

    h->output.clear();
    h->setTower (T::instrument, 1.0f);
    h->run (512);
    int offs = 0;
    for (const auto& e : h->output)
        if (e.message.isNoteOff() && e.sample == 2048)
            ++offs;
    EXPECT_EQ (offs, sounding);
    EXPECT_EQ (h->processor.tower.soundingCount, 0);

    // A fresh prepare with INSTRUMENT already on THE HARP: no flush in the first block.
    h->processor.prepareToPlay (48000.0, 512);
    h->output.clear();
    h->run (512);
    for (const auto& e : h->output)
        EXPECT_FALSE (e.message.isNoteOff());
}

// Bypassed: nothing sounding leaves the input as it came; sounding notes end at sample 0
// ahead of the input.
TEST_F (Callback, BypassEndsNotesAndKeepsTheInput)
{
    auto& p = h->processor;
    juce::AudioBuffer<float> audio (2, 512);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 99), 10);
    p.processBlockBypassed (audio, midi);
    ASSERT_EQ (midi.getNumEvents(), 1);

    h->setTower (T::ringer (0, T::rGate), 2.0f);
    h->addInput (0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    h->run (1024);
    const int sounding = p.tower.soundingCount;
    ASSERT_GT (sounding, 0);

    juce::MidiBuffer bypassed;
    bypassed.addEvent (juce::MidiMessage::controllerEvent (1, 7, 99), 0);
    bypassed.addEvent (juce::MidiMessage::controllerEvent (1, 7, 98), 10);
    p.processBlockBypassed (audio, bypassed);

    std::vector<std::pair<int, bool>> seen;   // sample, note-off
    for (const auto m : bypassed)
        seen.push_back ({ m.samplePosition, m.getMessage().isNoteOff() });
    ASSERT_EQ ((int) seen.size(), sounding + 2);
    for (int i = 0; i < sounding; ++i)
        EXPECT_EQ (seen[(size_t) i], std::make_pair (0, true));
    EXPECT_EQ (seen[(size_t) sounding], std::make_pair (0, false));
    EXPECT_EQ (seen[(size_t) sounding + 1], std::make_pair (10, false));
    EXPECT_EQ (p.tower.soundingCount, 0);
    EXPECT_EQ (p.tower.heldCount, 0);
}

// A key pressed while bypassed went past as it came; its note-off must go past too when the
// processor plays again, whatever instrument would otherwise take it.
TEST_F (Callback, NoteOffOfAKeyPressedWhileBypassedGoesPast)
{
    auto& p = h->processor;
    juce::AudioBuffer<float> audio (2, 512);

    for (const int instrument : { 0, 1, 2 })
    {
        h->setTower (T::instrument, (float) instrument);
        juce::MidiBuffer bypassed;
        bypassed.addEvent (juce::MidiMessage::noteOn (3, 64, (juce::uint8) 90), 5);
        p.processBlockBypassed (audio, bypassed);
        ASSERT_EQ (bypassed.getNumEvents(), 1);

        h->output.clear();
        h->addInput (h->position + 20, juce::MidiMessage::noteOff (3, 64));
        h->run (512);
        int offs = 0;
        for (const auto& e : h->output)
            if (e.message.isNoteOff() && e.message.getChannel() == 3 && e.message.getNoteNumber() == 64)
                ++offs;
        EXPECT_GE (offs, 1) << "instrument " << instrument;
        EXPECT_EQ (ProcessorProbe::passedWhileBypassedCount (p), 0);
    }

    // A key struck several times while bypassed gets as many note-offs.
    h->setTower (T::instrument, 0.0f);
    juce::MidiBuffer bypassed;
    for (int i = 0; i < 3; ++i)
        bypassed.addEvent (juce::MidiMessage::noteOn (5, 11, (juce::uint8) 90), i);
    p.processBlockBypassed (audio, bypassed);
    h->output.clear();
    for (int i = 0; i < 3; ++i)
        h->addInput (h->position + 30 + i, juce::MidiMessage::noteOff (5, 11));
    h->run (512);
    int offs = 0;
    for (const auto& e : h->output)
        offs += e.message.isNoteOff() && e.message.getChannel() == 5 && e.message.getNoteNumber() == 11 ? 1 : 0;
    EXPECT_EQ (offs, 3);
    EXPECT_EQ (ProcessorProbe::passedWhileBypassedCount (p), 0);
}

// A flood of input larger than the output's room keeps every note-off: when the engines' own
// note-offs must join a bypassed block, the controllers give way; note-offs of keys that went
// past while bypassed and find no room in one block follow in the next.
TEST_F (Callback, FloodsKeepTheirNoteOffs)
{
    auto& p = h->processor;
    juce::AudioBuffer<float> audio (2, 512);

    h->setTower (T::ringer (0, T::rGate), 2.0f);
    h->addInput (0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    h->run (1024);
    const int sounding = p.tower.soundingCount;
    ASSERT_GT (sounding, 0);

    // Bypassed: 100 keys down, 5000 controllers, the 100 keys up, with the tower's notes ending.
    juce::MidiBuffer flood;
    for (int k = 0; k < 100; ++k)
        flood.addEvent (juce::MidiMessage::noteOn (2, k, (juce::uint8) 90), 0);
    for (int i = 0; i < 5000; ++i)
        flood.addEvent (juce::MidiMessage::controllerEvent (2, 1, i % 128), 1);
    for (int k = 0; k < 100; ++k)
        flood.addEvent (juce::MidiMessage::noteOff (2, k), 2);
    p.processBlockBypassed (audio, flood);
    int offs = 0, ons = 0;
    for (const auto m : flood)
    {
        offs += m.getMessage().isNoteOff() ? 1 : 0;
        ons += m.getMessage().isNoteOn() ? 1 : 0;
    }
    EXPECT_EQ (offs, sounding + 100);
    EXPECT_EQ (ons, 100);
    EXPECT_EQ (ProcessorProbe::passedWhileBypassedCount (p), 0);

    // One key struck 6000 times while bypassed (over several blocks), released 6000 times in one
    // block: more note-offs than one block's room holds; the rest come at the start of the next.
    for (int b = 0; b < 6; ++b)
    {
        juce::MidiBuffer ons1000;
        for (int i = 0; i < 1000; ++i)
            ons1000.addEvent (juce::MidiMessage::noteOn (4, 40, (juce::uint8) 90), i % 512);
        p.processBlockBypassed (audio, ons1000);
    }
    EXPECT_EQ (ProcessorProbe::passedWhileBypassedCount (p), 6000);
    h->output.clear();
    for (int i = 0; i < 6000; ++i)
        h->addInput (h->position + 100, juce::MidiMessage::noteOff (4, 40));
    h->run (512);
    const auto counted = [this]
    {
        int n = 0;
        for (const auto& e : h->output)
            n += e.message.isNoteOff() && e.message.getChannel() == 4 && e.message.getNoteNumber() == 40 ? 1 : 0;
        return n;
    };
    EXPECT_LT (counted(), 6000);
    h->run (512);
    EXPECT_EQ (counted(), 6000);
    EXPECT_EQ (ProcessorProbe::owedNoteOffCount (p), 0);
}
