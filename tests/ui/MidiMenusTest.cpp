/*
 * Runs the control's MIDI menu and the MIDI links menu against a real processor and its MidiMap,
 * without showing a window. Tests write links and the armed target straight into the map, build a
 * menu model and read it back through a JUCE popup menu. They then pass item ids to the result
 * handlers and check the returned status text, the map, its file and the notices sent to the host.
 * In the map, a link holds its target's number plus one, so 0 means no link, while learnTarget
 * holds the plain number and -1 means nothing is armed.
 */
#include "editor/menus/MidiLinksMenu.h"
#include "editor/menus/MidiMenu.h"
#include "processor/MidiMap.h"
#include "processor/TalvOskaProcessor.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace talv::oska::ui;

namespace
{
    // Counts the host notices that the state changed outside the parameters.
    struct HostNotices : juce::AudioProcessorListener
    {
        int stateChanged = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        // Notices about other changes, such as latency or parameter info, are not counted.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override
        {
            if (d.nonParameterStateChanged)
                ++stateChanged;
        }
    };

    struct MidiMenus : ::testing::Test
    {
        // Members are constructed in this order, so the temporary home exists before the processor
        // is built and outlasts it. `map` refers into `p` and has to follow it.
        TempHome home;
        TalvOskaProcessor p;
        HostNotices notices;
        MidiMap& map = *p.midiMap;

        MidiMenus()
        {
            // With the timer stopped, timerCallback runs when a test calls it, so the notice
            // counts don't depend on timing.
            p.stopTimer();
            p.addListener (&notices);
        }
        // `notices` is destroyed before `p`, so the processor must drop its pointer to it first.
        ~MidiMenus() override { p.removeListener (&notices); }

        // Channels count from 1 and controllers from 0, with 128 slots to a channel: channel 2, CC
        // 90 is slot 218, and channel 16, CC 127 is slot 2047.
        static int slot (int channel, int cc) { return (channel - 1) * 128 + cc; }

        // The model as a shown menu carries it, read back through the popup menu.
        static MenuModel shown (const MenuModel& model) { return readMenu (createMenu (model), true); }
    };

    // Flattens a menu into one list, so a single comparison covers its texts, their order and the
    // separators.
    juce::StringArray texts (const MenuModel& model)
    {
        juce::StringArray out;
        for (const auto& e : model)
            out.add (e.separator ? "---" : e.text);
        return out;
    }
}

TEST_F (MidiMenus, ControlMenuOffersLearnForgetAndCancel)
{
    // Nothing linked, nothing armed: the header and MIDI LEARN only.
    auto model = shown (buildMidiMenu (map, TowerIndex::colour));
    EXPECT_EQ (texts (model), juce::StringArray ({ "COLOUR  |  MIDI", "MIDI LEARN  -  then move a knob or fader on your controller" }));
    EXPECT_TRUE (model[0].header);
    EXPECT_EQ (model[1].id, MidiMenuIds::learn);

    // Two links: FORGET names the lower slot; a learn armed for another control can be cancelled.
    map.link[slot (3, 7)].store (TowerIndex::colour + 1);
    map.link[slot (2, 90)].store (TowerIndex::colour + 1);
    // This is slot 1, lower than COLOUR's 218 and 263, but it belongs to BELLS, so FORGET must
    // pass over it and name slot 218.
    map.link[slot (1, 1)].store (TowerIndex::bells + 1);
    map.learnTarget.store (TowerIndex::swing);
    model = shown (buildMidiMenu (map, TowerIndex::colour));
    ASSERT_EQ (model.size(), 4u);
    EXPECT_EQ (model[2].text, "FORGET MIDI  (CC 90, channel 2)");
    EXPECT_EQ (model[3].text, "CANCEL MIDI LEARN");
    for (const auto& e : model)
        EXPECT_TRUE (e.enabled && ! e.ticked);

    // The actions and the harp have their own names.
    EXPECT_EQ (buildMidiMenu (map, midiActionBase + MidiAction::bob)[0].text, "BOB  |  MIDI");
    // Targets share one numbering: the harp's parameters start at kTowerParamCount, the actions at
    // midiActionBase.
    EXPECT_TRUE (buildMidiMenu (map, kTowerParamCount + HarpIndex::swing)[0].text.startsWith ("HARP "));
}

TEST_F (MidiMenus, ControlMenuChoices)
{
    map.link[slot (3, 7)].store (TowerIndex::colour + 1);
    map.link[slot (2, 90)].store (TowerIndex::colour + 1);
    map.link[slot (1, 1)].store (TowerIndex::bells + 1);

    // JUCE returns 0 when a menu is dismissed, and 99 stands for an unknown id. Both give an empty
    // status and leave the map alone.
    EXPECT_EQ (handleMidiMenuResult (map, TowerIndex::colour, 0), "");
    EXPECT_EQ (handleMidiMenuResult (map, TowerIndex::colour, 99), "");
    EXPECT_EQ (map.learnTarget.load(), -1);

    EXPECT_EQ (handleMidiMenuResult (map, TowerIndex::colour, MidiMenuIds::learn),
               "MIDI LEARN  |  COLOUR  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER");
    EXPECT_EQ (map.learnTarget.load(), TowerIndex::colour);

    // FORGET removes every link of the target, keeps the others and writes the file.
    EXPECT_EQ (handleMidiMenuResult (map, TowerIndex::colour, MidiMenuIds::forget), "MIDI  |  COLOUR  |  FORGOTTEN");
    EXPECT_EQ (map.link[slot (3, 7)].load(), 0);
    EXPECT_EQ (map.link[slot (2, 90)].load(), 0);
    EXPECT_EQ (map.link[slot (1, 1)].load(), TowerIndex::bells + 1);
    // Stops here if there is no file: a missing one loads as an empty string, and the check that
    // "colour" is gone would pass for nothing.
    ASSERT_TRUE (map.midiMapFile().existsAsFile());
    EXPECT_TRUE (map.midiMapFile().loadFileAsString().contains ("bells"));
    EXPECT_FALSE (map.midiMapFile().loadFileAsString().contains ("colour"));

    // CANCEL ends whatever learn waits.
    EXPECT_EQ (handleMidiMenuResult (map, TowerIndex::bells, MidiMenuIds::cancelLearn), "MIDI LEARN  |  CANCELLED");
    EXPECT_EQ (map.learnTarget.load(), -1);
}

TEST_F (MidiMenus, TargetIsFoundOnTheControlOrAParent)
{
    juce::Component page, knob, label;
    page.addChildComponent (knob);
    knob.addChildComponent (label);
    EXPECT_EQ (findMidiTarget (&label), -1);
    knob.getProperties().set ("midiTarget", 7);
    EXPECT_EQ (findMidiTarget (&label), 7);
    EXPECT_EQ (findMidiTarget (&knob), 7);
    // The search goes up through the parents, never down, so the page does not see its knob's
    // target.
    EXPECT_EQ (findMidiTarget (&page), -1);
    EXPECT_EQ (findMidiTarget (nullptr), -1);
    // The nearest carrier decides, a negative one too.
    label.getProperties().set ("midiTarget", -1);
    // The label's -1 hides the 7 on the knob above it.
    EXPECT_EQ (findMidiTarget (&label), -1);
}

TEST_F (MidiMenus, LinksMenuListsLinksInSlotOrder)
{
    // Nothing learned: the note, FORGET disabled, no CANCEL.
    auto model = shown (buildMidiLinksMenu (p, false));
    // The second argument of buildMidiLinksMenu chooses the last item: false gives the disabled
    // note about the host's ports, true the PORTS item that can be picked.
    EXPECT_EQ (texts (model), juce::StringArray ({
        "Right-click any knob, switch or button > MIDI LEARN", "Nothing learned yet", "---",
        "PROGRAM CHANGE picks a factory preset", "C0 = BOB, D0 = SINGLE (with CALL KEYS on)",
        "Forget all MIDI learn", "---", "MIDI SETTINGS  (kept with the project)", "LISTENS ON:  OMNI",
        "PROGRAM CHANGE PICKS PRESETS", "PORTS: the host's (in a DAW or BRESNIK, the host routes MIDI)" }));
    EXPECT_FALSE (findMenuItem (model, MidiLinksIds::forgetAll)->enabled);
    EXPECT_TRUE (findMenuItem (model, MidiLinksIds::programChange)->ticked);
    EXPECT_FALSE (findMenuItem (model, MidiLinksIds::portsNote)->enabled);
    EXPECT_EQ (findMenuItem (model, MidiLinksIds::ports), nullptr);

    // 50 links: 48 listed, lower channel first for one controller, then the rest counted.
    map.link[slot (2, 5)].store (TowerIndex::colour + 1);
    map.link[slot (1, 5)].store (midiActionBase + MidiAction::single + 1);
    // CC 10 to 57 make 48 links, 50 with the two above. Rows 1 and 2 hold the CC 5 links, so row 3
    // is CC 10, row 48 is CC 55, and CC 56 and 57 are the "2 more".
    for (int cc = 10; cc < 58; ++cc)
        map.link[slot (4, cc)].store (kTowerParamCount + HarpIndex::swing + 1);
    map.learnTarget.store (3);
    model = shown (buildMidiLinksMenu (p, true));
    EXPECT_EQ (model[1].text, "CC 5  ch 1   >   SINGLE");
    EXPECT_EQ (model[2].text, "CC 5  ch 2   >   COLOUR");
    EXPECT_EQ (model[3].text, "CC 10  ch 4   >   HARP SWING");
    EXPECT_EQ (model[48].text, "CC 55  ch 4   >   HARP SWING");
    EXPECT_EQ (model[49].text, "... and 2 more");
    // Row 49, the "... and 2 more" line, is as inert as the links above it.
    for (int i = 1; i <= 49; ++i)
        EXPECT_TRUE (model[(size_t) i].id == MidiLinksIds::info && ! model[(size_t) i].enabled);
    EXPECT_TRUE (findMenuItem (model, MidiLinksIds::forgetAll)->enabled);
    EXPECT_NE (findMenuItem (model, MidiLinksIds::cancelLearn), nullptr);
    EXPECT_TRUE (findMenuItem (model, MidiLinksIds::ports)->enabled);
    EXPECT_EQ (findMenuItem (model, MidiLinksIds::portsNote), nullptr);
}

TEST_F (MidiMenus, ListeningChannelAndProgramChange)
{
    p.setInputChannel (5);
    auto model = shown (buildMidiLinksMenu (p, false));
    // Finds the first entry with a submenu. The result points into `model`, so `model` must not be
    // reassigned while `listens` is in use.
    const auto* listens = [&model]() -> const MenuEntry*
    {
        for (const auto& e : model)
            if (e.isSubMenu())
                return &e;
        return nullptr;
    }();
    ASSERT_NE (listens, nullptr);
    EXPECT_EQ (listens->text, "LISTENS ON:  5");
    ASSERT_EQ (listens->subMenu.size(), 17u);
    EXPECT_EQ (listens->subMenu[0].text, "OMNI  (every channel)");
    // The offset n is the channel itself, with 0 for OMNI, which is why the handler below is given
    // omni + 16 for channel 16.
    for (int n = 0; n <= 16; ++n)
    {
        EXPECT_EQ (listens->subMenu[(size_t) n].id, 1000 + n);
        EXPECT_EQ (listens->subMenu[(size_t) n].ticked, n == 5);
    }

    // Each change tells the host, so the project keeps it.
    EXPECT_EQ (handleMidiLinksResult (p, MidiLinksIds::omni, {}), "MIDI  |  CHANNEL OMNI  |  PROGRAM CHANGE ON");
    EXPECT_EQ (p.inputChannel(), 0);
    EXPECT_EQ (handleMidiLinksResult (p, MidiLinksIds::omni + 16, {}), "MIDI  |  CHANNEL 16  |  PROGRAM CHANGE ON");
    EXPECT_EQ (handleMidiLinksResult (p, MidiLinksIds::programChange, {}), "MIDI  |  CHANNEL 16  |  PROGRAM CHANGE OFF");
    EXPECT_FALSE (p.programChangePicksPresets());
    EXPECT_EQ (handleMidiLinksResult (p, MidiLinksIds::programChange, {}), "MIDI  |  CHANNEL 16  |  PROGRAM CHANGE ON");
    EXPECT_TRUE (p.programChangePicksPresets());
    // One notice for each of the four handler calls; the direct setInputChannel (5) at the start
    // added none.
    EXPECT_EQ (notices.stateChanged, 4);

    // The settings travel with the project's state.
    p.setInputChannel (9);
    p.setProgramChange (false);
    juce::MemoryBlock state;
    p.getStateInformation (state);
    // Channel 9 and program change off both differ from a new processor's OMNI and on, so a
    // restore that did nothing would fail here.
    TalvOskaProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (restored.inputChannel(), 9);
    EXPECT_FALSE (restored.programChangePicksPresets());
}

TEST_F (MidiMenus, LinksMenuForgetsCancelsAndOpensPorts)
{
    map.link[slot (1, 5)].store (TowerIndex::colour + 1);
    // The very last slot, 2047, so FORGET ALL has to clear the map to its end.
    map.link[slot (16, 127)].store (TowerIndex::bells + 1);
    map.learnTarget.store (TowerIndex::gap);

    int portsOpened = 0;
    const auto openPorts = [&portsOpened] { ++portsOpened; };
    // A dismissed menu, the ports note and an info row do nothing and give no status.
    EXPECT_EQ (handleMidiLinksResult (p, 0, openPorts), "");
    EXPECT_EQ (handleMidiLinksResult (p, MidiLinksIds::portsNote, openPorts), "");
    EXPECT_EQ (handleMidiLinksResult (p, MidiLinksIds::info, openPorts), "");

    EXPECT_EQ (handleMidiLinksResult (p, MidiLinksIds::cancelLearn, openPorts), "MIDI LEARN  |  CANCELLED");
    EXPECT_EQ (map.learnTarget.load(), -1);

    EXPECT_EQ (handleMidiLinksResult (p, MidiLinksIds::forgetAll, openPorts), "MIDI LEARN  |  ALL LINKS FORGOTTEN");
    EXPECT_TRUE (map.currentLinks().empty());
    ASSERT_TRUE (map.midiMapFile().existsAsFile());
    EXPECT_FALSE (map.midiMapFile().loadFileAsString().contains ("LINK"));
    // All the choices so far add up to a single notice.
    EXPECT_EQ (notices.stateChanged, 1);

    EXPECT_EQ (handleMidiLinksResult (p, MidiLinksIds::ports, openPorts), "MIDI  |  PORTS");
    // A count of 1 also shows that none of the earlier choices opened the ports.
    EXPECT_EQ (portsOpened, 1);

    // A test program is no standalone program: no holder, no enabled PORTS item.
    EXPECT_FALSE (standalonePortsAvailable());
}

TEST_F (MidiMenus, ALearnedLinkTellsTheHostTheStateChanged)
{
    map.link[slot (1, 21)].store (TowerIndex::colour + 1);
    // Sets what a finished learn leaves behind: the slot plus one, here 22. The first
    // timerCallback reports it and uses it up, so the second has nothing to tell.
    map.lastLearned.store (slot (1, 21) + 1);
    p.timerCallback();
    EXPECT_EQ (notices.stateChanged, 1);
    p.timerCallback();   // nothing new learned: nothing to tell
    EXPECT_EQ (notices.stateChanged, 1);
}
