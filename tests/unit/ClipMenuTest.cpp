/*
 * Checks the two ways MIDI files cross the editor's edge. Going in, a dropped path is filtered by
 * its extension, a menu offers numbered uses, and the chosen number is handed with the file to the
 * processor, which answers with a status text. Going out, a chip offers the current take as a file
 * drag and draws itself by whether there is one. The chip tests share a pattern: a local file
 * variable is captured by reference, so assigning it changes what the chip sees at its next call.
 */
#include "editor/menus/ClipMenu.h"
#include "editor/controls/TakeChip.h"
#include "editor/look/Skin.h"
#include "editor/TalvOskaEditor.h"
#include "processor/TalvOskaProcessor.h"
#include "support/MidiTestWriter.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace
{
    // home is declared before p, so the temporary directory exists before the processor is
    // constructed and outlives it. Keep that order.
    struct ClipMenu : ::testing::Test
    {
        TempHome home;
        TalvOskaProcessor p;
        juce::File clip;

        ClipMenu()
        {
            // Three notes end to end, 480 ticks each at 480 ticks per quarter: three beats in all.
            // The statuses expected below (1 BARS, C3 E3 G3, 16 STEPS, 3 NOTES) follow from this
            // clip, so changing it changes them.
            miditest::Track t;
            t.note (0, 480, 60).note (480, 480, 64).note (960, 480, 67);
            clip = miditest::save (home.dir().getChildFile ("Clip.mid"), miditest::file ({ t }, 480));
        }

        // getValue() is normalised to 0..1; the conversion gives the value in the parameter's own
        // range, which is what the tests compare.
        float tower (int i) const { return p.towerParams[i]->convertFrom0to1 (p.towerParams[i]->getValue()); }
    };
}

TEST (ClipDrop, MidiExtensionsInAnyCase)
{
    // The text of the path decides, not the disk: none of these files is created here, and a name
    // such as "/folder.mid" passes as well.
    for (const char* path : { "/a/b.mid", "/a/B.MID", "x.Midi", "y.smf", "/folder.mid" })
        EXPECT_TRUE (isMidiClipPath (path)) << path;
    // The last extension has to match in full: "b.mid.txt" ends in another one, "mid" has no dot,
    // and ".midx" merely begins like a match.
    for (const char* path : { "/a/b.wav", "b.mid.txt", "mid", "", "/a/b.midx" })
        EXPECT_FALSE (isMidiClipPath (path)) << path;
}

TEST (ClipDrop, TheMenuListsTheUsesInOrder)
{
    const auto menu = createClipMenu ("Song");
    std::vector<int> ids;
    std::vector<juce::String> texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        ids.push_back (item.isSeparator ? -1 : item.isSectionHeader ? -2 : item.itemID);
        texts.push_back (item.text);
        if (item.itemID != 0)
        {
            EXPECT_TRUE (item.isEnabled);
            EXPECT_FALSE (item.isTicked);
        }
    }
    // Tens pick the use and units the letter: 12 is card C (10 + 2) and 23 is ringer D (20 + 3).
    // The header sits at index 0, which puts id 12 at texts[5] and id 23 at texts[10].
    EXPECT_EQ (ids, (std::vector<int> { -2, 1, 2, 10, 11, 12, 13, 20, 21, 22, 23, -1, 30 }));
    EXPECT_EQ (texts[0], "CLIP  Song  (THE FILE IS NEVER CHANGED)");
    EXPECT_EQ (texts[5], "AS CARD  C  -  its rhythm on ringer C's rope");
    EXPECT_EQ (texts[10], "AS RINGER  D  -  ringer D plays it, through its card (REVERSE, RE-KEY bend it)");
    EXPECT_EQ (texts[12], "AS THE HARP'S LANES  -  its shape, accents and lengths; hold any chord and the harp plays that riff");
}

TEST_F (ClipMenu, EachIdImportsItsUse)
{
    // 0 is what a JUCE menu returns when it is dismissed; 3 and 9 lie in the gap between the ids 2
    // and 10.
    EXPECT_TRUE (handleClipMenuResult (p, clip, 0).status.isEmpty());
    for (int id : { 3, 9 })
        EXPECT_TRUE (handleClipMenuResult (p, clip, id).status.isEmpty());
    // Asked before the first real import, so an undo step found here could come only from the
    // ignored ids.
    EXPECT_FALSE (p.undoManager.canUndo());

    EXPECT_TRUE (handleClipMenuResult (p, clip, 1).status.startsWith ("TOWN  |  Clip  |  1 BARS"));
    EXPECT_TRUE (handleClipMenuResult (p, clip, 2).status.startsWith ("BELLS  |  Clip  |  C3 E3 G3"));
    EXPECT_EQ (handleClipMenuResult (p, clip, 12).status, "CARD C  |  Clip  |  16 STEPS");
    // Importing as card C touches the ringer too: after it, the card parameter of ringer index 2
    // must read 12.
    EXPECT_EQ (tower (TowerIndex::ringer (2, TowerIndex::rCard)), 12.0f);
    EXPECT_TRUE (handleClipMenuResult (p, clip, 21).status.startsWith ("RINGER B  |  Clip  |  3 NOTES"));

    const auto harp = handleClipMenuResult (p, clip, 30);
    EXPECT_TRUE (harp.status.startsWith ("CLIP  |  Clip  |  3 NOTES IN "));
    EXPECT_TRUE (harp.showHarpFirstPage);

    // The chooser: cancelling (an empty result) or a folder does nothing.
    EXPECT_TRUE (importChosenHarpClip (p, juce::File()).status.isEmpty());
    EXPECT_TRUE (importChosenHarpClip (p, home.dir()).status.isEmpty());
    // A real file from the chooser asks for the harp's first page, just as menu id 30 does.
    EXPECT_TRUE (importChosenHarpClip (p, clip).showHarpFirstPage);
}

TEST_F (ClipMenu, TheEditorTakesMidiDrags)
{
    TalvOskaEditor editor (p);
    // One MIDI file among the dragged ones is enough, and its extension may be in capitals.
    EXPECT_TRUE (editor.isInterestedInFileDrag ({ "/x/a.wav", "/x/B.MID" }));
    EXPECT_FALSE (editor.isInterestedInFileDrag ({ "/x/a.wav", "/x/b.txt" }));
    EXPECT_FALSE (editor.isInterestedInFileDrag ({}));
}

namespace
{
    // A chip that records the drags it would start instead of starting them.
    struct RecordingChip : TakeChip
    {
        std::vector<juce::StringArray> started;
        // Kept so that the test decides when the drag ends; until it is called, the chip counts as
        // dragging.
        std::function<void()> finish;
        bool refuse = false;

        bool startFileDrag (const juce::StringArray& files, std::function<void()> finished) override
        {
            started.push_back (files);
            finish = std::move (finished);
            return ! refuse;
        }
    };

    // JUCE measures the drag distance from the press position to the current one and rounds it to
    // whole pixels, so these two points alone decide whether the threshold is reached.
    juce::MouseEvent dragTo (juce::Component& c, juce::Point<float> down, juce::Point<float> now)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return juce::MouseEvent (source, now, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                                 juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), 1, true);
    }
}

TEST (TakeChipDrag, StartsAtFourPixelsOnceWithTheCurrentTake)
{
    TempHome home;
    juce::File take;
    RecordingChip chip;
    chip.setSize (60, 24);
    chip.takeFile = [&take] { return take; };

    const juce::Point<float> down (10.0f, 10.0f);
    // The distance is exactly 4 here, so it is the empty file that holds the drag back, not the
    // threshold.
    chip.mouseDrag (dragTo (chip, down, { 14.0f, 10.0f }));
    EXPECT_TRUE (chip.started.empty());             // no take yet

    const auto first = home.dir().getChildFile ("Take one.mid");
    first.create();
    const auto second = home.dir().getChildFile ("Take two.mid");
    second.create();
    take = first;
    take = second;                                  // the file named at the moment of the drag

    chip.mouseDrag (dragTo (chip, down, { 13.0f, 10.0f }));
    chip.mouseDrag (dragTo (chip, down, { 12.0f, 12.0f }));   // 2.83 rounds to 3
    EXPECT_TRUE (chip.started.empty());
    chip.mouseDrag (dragTo (chip, down, { 13.0f, 12.5f }));   // 3.90 rounds to 4
    // Fatal on failure, because the next line indexes the first entry.
    ASSERT_EQ (chip.started.size(), 1u);
    EXPECT_EQ (chip.started[0], juce::StringArray (externalDragPath (second)));
    EXPECT_TRUE (chip.dragging);

    chip.mouseDrag (dragTo (chip, down, { 30.0f, 30.0f }));
    EXPECT_EQ (chip.started.size(), 1u);            // one drag at a time
    // Ending the drag clears the flag, which is what lets a later mouse move start another.
    chip.finish();
    EXPECT_FALSE (chip.dragging);

    // A drag the system refuses leaves the chip ready for the next.
    chip.refuse = true;
    chip.mouseDrag (dragTo (chip, down, { 30.0f, 30.0f }));
    EXPECT_FALSE (chip.dragging);

    // A take replaced by a folder is not offered.
    second.deleteFile();
    second.createDirectory();
    chip.refuse = false;
    chip.mouseDrag (dragTo (chip, down, { 30.0f, 30.0f }));
    // Two entries: the accepted drag and the refused one, which is recorded before the refusal is
    // returned. The folder adds none.
    EXPECT_EQ (chip.started.size(), 2u);
    EXPECT_EQ (chip.offeredFile(), juce::File());
}

TEST (TakeChipDrag, PathsAreFileUris)
{
   #if JUCE_LINUX
    EXPECT_EQ (externalDragPath (juce::File ("/home/me/Music/Quenlaw/TALV OSKA/Takes/INIT 120bpm 1 bar (2).mid")),
               "file:///home/me/Music/Quenlaw/TALV%20OSKA/Takes/INIT%20120bpm%201%20bar%20%282%29.mid");
    // Escaping works on UTF-8 bytes, so the one accented letter becomes %C3%A9, and a literal
    // percent sign becomes %25. Slashes stay as they are.
    EXPECT_EQ (externalDragPath (juce::File (juce::CharPointer_UTF8 ("/t/\xc3\xa9%#.mid"))), "file:///t/%C3%A9%25%23.mid");
   #else
    EXPECT_EQ (externalDragPath (juce::File ("/t/a b.mid")), "/t/a b.mid");
   #endif
}

TEST (TakeChipPaint, DimWithoutATakeAndAccentedWithOne)
{
    TempHome home;
    juce::File take;
    TakeChip chip;
    chip.setSize (60, 24);
    chip.takeFile = [&take] { return take; };

    // Scans the whole image, not just its centre. Brightness is multiplied by alpha because the
    // image starts transparent, so a faintly covered pixel counts for little.
    auto centreText = [&chip]
    {
        juce::Image image (juce::Image::ARGB, 60, 24, true);
        juce::Graphics g (image);
        chip.paintEntireComponent (g, false);
        // The brightest pixel stands for the text colour.
        float best = 0.0f;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 60; ++x)
                best = std::max (best, image.getPixelAt (x, y).getPerceivedBrightness() * image.getPixelAt (x, y).getFloatAlpha());
        return best;
    };

    // Measured while the take is still empty, as the baseline for the comparison below.
    const auto dim = centreText();
    take = home.dir().getChildFile ("t.mid");
    take.create();
    EXPECT_GT (centreText(), dim + 0.2f);

    // The text itself, over the page's background in each skin: in the accent with a take, in
    // neither the accent nor the plain text colour without one.
    const auto skinBefore = talv::oska::currentSkin();
    for (const int skin : { 0, 1 })
    {
        talv::oska::setCurrentSkin (skin);
        const auto& p = talv::oska::currentPalette();
        auto pixelsNear = [&chip, &p] (juce::Colour wanted)
        {
            juce::Image image (juce::Image::ARGB, 60, 24, true);
            juce::Graphics g (image);
            // An opaque page colour comes first, so that the dimmed text blends with it as it
            // would on screen.
            g.fillAll (p[talv::oska::Colours::background]);
            chip.paintEntireComponent (g, false);
            int near = 0;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 60; ++x)
                {
                    const auto c = image.getPixelAt (x, y);
                    // The sum is compared before the conditional applies. Differences of 9 in each
                    // channel give 27 and count; 10 in each give 30 and do not.
                    near += std::abs (c.getRed() - wanted.getRed()) + std::abs (c.getGreen() - wanted.getGreen())
                              + std::abs (c.getBlue() - wanted.getBlue()) < 30 ? 1 : 0;
                }
            return near;
        };

        // The file created earlier is still on disk; the path is set again because the previous
        // round ends by clearing it.
        take = home.dir().getChildFile ("t.mid");
        EXPECT_GT (pixelsNear (p[talv::oska::Colours::accent]), 10) << "skin " << skin;
        EXPECT_EQ (pixelsNear (p[talv::oska::Colours::text]), 0) << "skin " << skin;

        take = juce::File();
        EXPECT_EQ (pixelsNear (p[talv::oska::Colours::accent]), 0) << "skin " << skin;
        EXPECT_EQ (pixelsNear (p[talv::oska::Colours::text]), 0) << "skin " << skin;
    }
    talv::oska::setCurrentSkin (skinBefore);
}

// The editor's timer asks the chip on every tick; it repaints only when a take appears, goes
// (deleted by hand) or is replaced by one that does not exist yet.
TEST (TakeChipPaint, RepaintsOnlyWhenTheOfferChanges)
{
    TempHome home;
    juce::File take;
    TakeChip chip;
    chip.takeFile = [&take] { return take; };

    const auto first = home.dir().getChildFile ("a.mid"), second = home.dir().getChildFile ("b.mid");
    // The steps build on one another and must stay in order: deleting leaves the path set but the
    // file gone, and the last step clears the path while b.mid still exists.
    const struct { const char* step; std::function<void()> change; bool repaints; } steps[] {
        { "no take yet",            [] {},                                     false },
        { "still none",             [] {},                                     false },
        { "a take was written",     [&] { take = first; first.create(); },      true },
        { "nothing changed",        [] {},                                     false },
        { "the take was deleted",   [&] { first.deleteFile(); },               true },
        { "still deleted",          [] {},                                     false },
        { "a new take is written",  [&] { take = second; second.create(); },    true },
        { "the path is cleared",    [&] { take = juce::File(); },              true },
    };
    for (const auto& s : steps)
    {
        s.change();
        EXPECT_EQ (chip.refresh(), s.repaints) << s.step;
    }
}
