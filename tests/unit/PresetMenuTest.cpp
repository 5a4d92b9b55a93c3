/*
 * Follows the preset menu from its data to its effect. A model is built from the current program,
 * the preset name and two file lists, and is then turned into a popup menu. The chosen item id
 * goes to handlePresetMenuResult, which loads something and returns a status text or asks for the
 * file chooser. Ids tie these stages together: a factory item is its list index plus 1, and file
 * items count up from a base of their own. The last tests cover stepping with wrap-around, first
 * as a function and then through the editor's keys.
 */
#include "processor/TalvOskaProcessor.h"
#include "processor/PresetLoading.h"
#include "content/FactoryList.h"
#include "content/PresetFiles.h"
#include "editor/menus/PresetMenu.h"
#include "editor/TalvOskaEditor.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    struct PresetMenu : ::testing::Test
    {
        TempHome home;
        TalvOskaProcessor p;

        // Keeps the timer callback from changing the program or the status while a test runs.
        void SetUp() override { p.stopTimer(); }

        // Counts ticked presets only, each bool adding 0 or 1. A group's own tick is not counted,
        // so one loaded harp preset gives 1 and not 2.
        static int tickCount (const PresetMenuModel& m)
        {
            int n = 0;
            for (const auto& i : m.tower)
                n += i.ticked;
            for (const auto& g : m.harpGroups)
                for (const auto& i : g.items)
                    n += i.ticked;
            return n;
        }

        juce::File write (const juce::File& folder, const juce::String& name, const juce::String& text)
        {
            // The preset folders may not exist yet in a new temporary home, so the folder is made
            // before the file is written.
            folder.createDirectory();
            auto f = folder.getChildFile (name);
            f.replaceWithText (text);
            return f;
        }
    };

    juce::Array<juce::File> fakeFiles (int count)
    {
        juce::Array<juce::File> files;
        // The files are never created. That is enough for building a model or a menu, but they
        // cannot be loaded.
        for (int j = 0; j < count; ++j)
            files.add (juce::File ("/nowhere/p" + juce::String (j) + ".oska"));
        return files;
    }
}

TEST_F (PresetMenu, ModelHoldsEveryFactoryPresetInItsPlace)
{
    const auto& list = factoryList();
    const auto model = buildPresetMenuModel (0, "INIT", {}, {});

    ASSERT_EQ (model.tower.size(), 40u);
    EXPECT_EQ (model.tower[0].id, 1);
    EXPECT_EQ (model.tower[0].name, "INIT");
    EXPECT_TRUE (model.tower[0].ticked);

    ASSERT_EQ (model.harpGroups.size(), 9u);
    size_t harpItems = 0;
    // The 40 tower items take ids 1 to 40, so the first harp item must come after 40. The value is
    // carried from group to group and not reset, which also proves that no id appears twice.
    int lastId = 40;
    for (size_t g = 0; g < model.harpGroups.size(); ++g)
    {
        const auto& group = model.harpGroups[g];
        EXPECT_EQ (group.name, harpPresetGroups()[(int) g]);
        EXPECT_FALSE (group.items.empty()) << group.name;
        for (const auto& item : group.items)
        {
            // Undoes the plus 1 of the item id: item 41 is entry 40 of the factory list.
            const auto& entry = list[(size_t) item.id - 1];
            EXPECT_EQ (entry.name, item.name);
            EXPECT_EQ (entry.category, group.name);
            EXPECT_GT (item.id, lastId);   // list order, groups following each other
            lastId = item.id;
        }
        harpItems += group.items.size();
    }
    // These counts are tied to the content. Adding or removing a factory preset means changing
    // them here.
    EXPECT_EQ (harpItems, 109u);

    EXPECT_TRUE (model.user.empty());
    // Even with no files found, the item that opens the chooser is there.
    ASSERT_EQ (model.morvatek.size(), 1u);
    EXPECT_EQ (model.morvatek[0].id, PresetMenuIds::chooseMorvatek);
    EXPECT_EQ (model.morvatek[0].name, "LOAD A MORVATEK PRESET...");
}

TEST_F (PresetMenu, TicksFollowTheLoadedPreset)
{
    // Index 71 lies past the 40 tower entries, so it is a harp preset, and its item has id 72.
    const int index = 41 + 30;
    p.loadFactoryPreset (index);
    auto model = buildPresetMenuModel (p.getCurrentProgram(), p.held.presetName, {}, {});
    EXPECT_EQ (tickCount (model), 1);
    for (const auto& g : model.harpGroups)
    {
        bool has = false;
        for (const auto& i : g.items)
            has = has || (i.ticked && i.id == index + 1);
        // A group is ticked exactly when it contains the ticked item, so that the closed submenu
        // already shows where the loaded preset is.
        EXPECT_EQ (g.ticked, has) << g.name;
        EXPECT_EQ (g.ticked, g.name == factoryList()[(size_t) index].category);
    }

    // A user preset keeps the program number but not the name: nothing is ticked.
    const auto file = write (userPresetFolder(), "Mine.oska", "<TALV_OSKA/>");
    ASSERT_TRUE (loadUserPreset (p, file));
    model = buildPresetMenuModel (p.getCurrentProgram(), p.held.presetName, { file }, {});
    EXPECT_EQ (tickCount (model), 0);
}

TEST_F (PresetMenu, PopupMenuIsBuiltInOrder)
{
    const auto withoutUser = createPresetMenu (buildPresetMenuModel (0, "INIT", {}, fakeFiles (2)));
    const auto withUser = createPresetMenu (buildPresetMenuModel (0, "INIT", fakeFiles (3), fakeFiles (2)));

    auto topLevel = [] (const juce::PopupMenu& menu)
    {
        juce::StringArray texts;
        // The iterator stays on the top level by default, so each submenu gives one line with its
        // number of items.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            // Plain items match none of these branches and add no text. That is why the two
            // headings stand next to each other in the expected list although the tower presets
            // lie between them.
            if (item.isSectionHeader)
                texts.add ("# " + item.text);
            else if (item.isSeparator)
                texts.add ("-");
            else if (item.subMenu != nullptr)
                texts.add ("> " + item.text + " " + juce::String (item.subMenu->getNumItems()));
        }
        return texts;
    };

    const juce::StringArray expected { "# THE TOWER", "# THE HARP", "> CUERDAS 13", "> DEDOS 12" };
    auto texts = topLevel (withoutUser);
    ASSERT_GE (texts.size(), 4);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (texts[i], expected[i]);
    // Without user files there is no MY PRESETS submenu at all, and the separator stands right
    // before the last one. Its count of 3 is the two files plus the item for the chooser.
    EXPECT_EQ (texts[texts.size() - 2], "-");
    EXPECT_EQ (texts[texts.size() - 1], "> FROM TALV MORVATEK 3");

    texts = topLevel (withUser);
    EXPECT_EQ (texts[texts.size() - 2], "> MY PRESETS 3");
    EXPECT_EQ (texts[texts.size() - 1], "> FROM TALV MORVATEK 3");
}

TEST_F (PresetMenu, ManyFilesNeverRunIntoTheOtherIds)
{
    // An id is turned back into a file by its distance from the base, so a range that ran on into
    // the next would pick the wrong action. The highest user id must stop one short of
    // chooseMorvatek, even with 2500 files.
    const auto model = buildPresetMenuModel (0, "INIT", fakeFiles (2500), fakeFiles (2500));
    ASSERT_FALSE (model.user.empty());
    EXPECT_LT (model.user.back().id, PresetMenuIds::chooseMorvatek);
    EXPECT_EQ (model.user.back().id, PresetMenuIds::chooseMorvatek - 1);
    EXPECT_EQ (model.morvatek.front().id, PresetMenuIds::morvatekBase);
    EXPECT_EQ (model.morvatek.back().id, PresetMenuIds::chooseMorvatek);
}

TEST_F (PresetMenu, ItemsDoWhatTheySay)
{
    const auto user = write (userPresetFolder(), "Dusk.oska",
                             "<TALV_OSKA><PARAM id=\"bells\" value=\"5\"/></TALV_OSKA>");
    const auto sibling = write (morvatekPresetFolder(), "Rain.morvatek",
                                "<TALV_MORVATEK><PARAM id=\"rate\" value=\"2\"/></TALV_MORVATEK>");
    const auto stranger = write (morvatekPresetFolder(), "Odd.morvatek", "<TALV_OSKA/>");
    const auto users = listPresetFiles (userPresetFolder(), ".oska");
    const auto siblings = listPresetFiles (morvatekPresetFolder(), ".morvatek");
    // The list is in name order and not in the order of writing: Odd is at 0 and Rain at 1. The
    // offsets from morvatekBase below rely on this.
    ASSERT_EQ (siblings.size(), 2);   // Odd, Rain

    // A popup menu returns 0 when it is closed without a choice. That must load nothing and add no
    // undo step.
    EXPECT_EQ (handlePresetMenuResult (p, 0, users, siblings).status, "");
    EXPECT_FALSE (p.undoManager.canUndo());

    // Item 5 is factory entry 4.
    auto outcome = handlePresetMenuResult (p, 5, users, siblings);
    EXPECT_EQ (p.getCurrentProgram(), 4);
    EXPECT_EQ (outcome.status, "PRESET  |  " + factoryList()[4].name.toUpperCase() + "  |  UNDO BRINGS BACK WHAT YOU HAD");

    outcome = handlePresetMenuResult (p, PresetMenuIds::userBase, users, siblings);
    EXPECT_EQ (outcome.status, "PRESET  |  DUSK");
    EXPECT_EQ (p.held.presetName, "Dusk");
    EXPECT_EQ (p.towerParams[TowerIndex::bells]->convertFrom0to1 (p.towerParams[TowerIndex::bells]->getValue()), 5.0f);

    outcome = handlePresetMenuResult (p, PresetMenuIds::morvatekBase + 1, users, siblings);
    EXPECT_EQ (outcome.status, "PRESET  |  RAIN  |  FROM TALV MORVATEK, ON THE HARP");
    EXPECT_EQ (p.held.presetName, "Rain");

    const auto undoBefore = p.undoManager.getUndoDescription();
    // This is Odd, whose root element belongs to the other format. It is refused with a message,
    // while an id with no item behind it gives an empty status. None of them may touch the sound
    // or the history.
    EXPECT_EQ (handlePresetMenuResult (p, PresetMenuIds::morvatekBase, users, siblings).status, "NOT A TALV MORVATEK PRESET");
    EXPECT_EQ (handlePresetMenuResult (p, PresetMenuIds::morvatekBase + 7, users, siblings).status, "");
    EXPECT_EQ (handlePresetMenuResult (p, PresetMenuIds::userBase + 7, users, siblings).status, "");
    EXPECT_EQ (handlePresetMenuResult (p, 999, users, siblings).status, "");
    EXPECT_EQ (p.undoManager.getUndoDescription(), undoBefore);
    EXPECT_EQ (p.held.presetName, "Rain");

    outcome = handlePresetMenuResult (p, PresetMenuIds::chooseMorvatek, users, siblings);
    // The handler does not open the chooser itself. It only sets this flag and leaves the opening
    // to its caller.
    EXPECT_TRUE (outcome.openMorvatekChooser);

    // The chooser's result.
    EXPECT_EQ (importChosenMorvatekPreset (p, stranger), "NOT A TALV MORVATEK PRESET");
    // An empty File is what a cancelled chooser gives. It passes silently, as a folder does, and
    // only a real file that cannot be used gets a message.
    EXPECT_EQ (importChosenMorvatekPreset (p, {}), "");
    EXPECT_EQ (importChosenMorvatekPreset (p, morvatekPresetFolder()), "");
    EXPECT_EQ (importChosenMorvatekPreset (p, sibling), "PRESET  |  RAIN  |  FROM TALV MORVATEK, ON THE HARP");
}

TEST_F (PresetMenu, NextAndPrevWrapAroundTheFactoryList)
{
    const int count = (int) factoryList().size();
    // Both ends wrap: with step -1 from 0 the result is count - 1, and with step 1 from count - 1
    // it is 0.
    const struct { int current, step, expected; } cases[] = {
        { 0, 1, 1 }, { 0, -1, count - 1 }, { count - 1, 1, 0 }, { 5, -1, 4 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (steppedPresetIndex (c.current, c.step, count), c.expected);

    // A new processor stands at program 0, so one step back goes straight to the last entry.
    EXPECT_EQ (stepFactoryPreset (p, -1), "PRESET  |  " + factoryList().back().name.toUpperCase()
                                              + "  |  UNDO BRINGS BACK WHAT YOU HAD");
    EXPECT_EQ (p.getCurrentProgram(), count - 1);
    stepFactoryPreset (p, 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);

    // A user preset in between: NEXT steps on from the factory preset before it.
    stepFactoryPreset (p, 1);
    // Two steps from 0 reach entry 2. The user preset leaves that number in place, so the next
    // step gives 3.
    stepFactoryPreset (p, 1);
    ASSERT_TRUE (loadUserPreset (p, write (userPresetFolder(), "x.oska", "<TALV_OSKA/>")));
    stepFactoryPreset (p, 1);
    EXPECT_EQ (p.getCurrentProgram(), 3);
    EXPECT_EQ (p.held.presetName, factoryList()[3].name);
}

TEST_F (PresetMenu, EditorKeysStepAndShowTheStatus)
{
    TalvOskaEditor editor (p);
    // The "<" and ">" keys of the header, on the editor's design surface.
    juce::Button* next = nullptr;
    juce::Button* prev = nullptr;
    // The two keys are found by their text, so a new caption in the header would need a change
    // here.
    for (auto* child : editor.content.getChildren())
        if (auto* b = dynamic_cast<juce::Button*> (child))
        {
            if (b->getButtonText() == ">") next = b;
            if (b->getButtonText() == "<") prev = b;
        }
    ASSERT_NE (next, nullptr);
    ASSERT_NE (prev, nullptr);

    // Calling onClick directly runs the handler at once, without a mouse event or the message
    // loop, so the program and the status can be checked on the next lines.
    prev->onClick();
    EXPECT_EQ (p.getCurrentProgram(), (int) factoryList().size() - 1);
    EXPECT_TRUE (editor.currentStatus().startsWith ("PRESET  |  "));
    // From the last entry this wraps round to 0, which is INIT.
    next->onClick();
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (editor.currentStatus(), "PRESET  |  INIT  |  UNDO BRINGS BACK WHAT YOU HAD");
}
