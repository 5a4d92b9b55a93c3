#include "ui/EditorRig.h"
#include "ui/Pictures.h"
#include "content/FactoryList.h"
#include "editor/EditorLayout.h"
#include "editor/look/Skin.h"
#include "support/EngineHarness.h"
#include "support/MidiTestWriter.h"
#include "support/ProcessorProbe.h"
#include "support/TempHome.h"
#include "views/TowerPageGeometry.h"
#include "views/TowerPanelGeometry.h"

// The tower page while the tower plays: a real processor runs a few bars, the editor copies the
// display block as its timer does, and the page is rendered at 100 % and 175 % in both skins
// into PNG files (for a person to look at). Probes check that the lit card steps, the treble's
// line through the rows and the day line sit where the display block puts them.

using namespace talv::oska::ui;
using namespace pictures;

namespace
{
    constexpr double rate = 48000.0;

    struct PlayingTower : ::testing::Test
    {
        TempHome home;
        EngineHarness h { rate, 512 };
        std::unique_ptr<TalvOskaEditor> editor;

        PlayingTower()
        {
            h.processor.stopTimer();
            h.setTower (TowerIndex::instrument, 0);
            h.playHead.playing = true;
        }

        ~PlayingTower() override { editor.reset(); }

        void playBars (double bars)
        {
            h.run ((juce::int64) (bars * 4.0 * 60.0 / h.playHead.bpm * rate));
        }

        TalvOskaEditor& open (int skin)
        {
            editor.reset();
            EditorRig::writeSettings ({ { "skin", juce::String (skin) } });
            editor = std::make_unique<TalvOskaEditor> (h.processor);
            editor->stopTimer();
            editor->towerPanel.stopTimer();
            editor->timerCallback();   // copies the display block, as every 33 ms
            return *editor;
        }

        static juce::Colour at (const juce::Image& image, float scale, juce::Point<float> p)
        {
            return image.getPixelAt ((int) (p.x * scale), (int) (p.y * scale));
        }

        float tower (int k) const { return h.processor.towerRaw[k]->load(); }

        // Renders both sizes in the current skin, saves them and probes them.
        void renderAndProbe (const juce::String& scene, int skin)
        {
            const auto& p = talv::oska::currentPalette();
            const auto& d = editor->towerDisplayCopy;

            for (const float scale : { 1.0f, 1.75f })
            {
                SCOPED_TRACE (scene + (skin == 0 ? " TALV " : " SPACE ") + juce::String (scale));
                const auto image = render (*editor, scale);
                save (image, "tower-" + scene + (skin == 0 ? "-talv-" : "-space-") + juce::String (juce::roundToInt (scale * 100)));

                // Each ringing card lights the step its count of card steps reaches, in full colour.
                int litCards = 0;
                float values[kTowerParamCount];
                h.processor.currentTowerValues (values);
                for (int r = 0; r < 4; ++r)
                {
                    const auto card = playedCard (values, r, h.processor.held.material.cards[r]);
                    const auto& ringer = d.ringers[r];
                    const int lit = litCardStep (values[TowerIndex::ringer (r, TowerIndex::rOn)] > 0.5f, ringer.awake != 0,
                                                 ringer.cardStep, card.length, (int) values[TowerIndex::ringer (r, TowerIndex::rShift)]);
                    if (lit < 0 || card.step[lit] == 0)
                        continue;
                    ++litCards;
                    const auto cell = cardCellBox (editor->strips[(size_t) r].cardArea.toFloat(), card.length, lit);
                    const auto full = p[card.step[lit] == 2 ? talv::oska::Colours::accent2 : talv::oska::Colours::accent];
                    EXPECT_LT (distance (at (image, scale, cell.getCentre()), full), 24) << "ringer " << r << " step " << lit;

                    // An unlit sounding step of the same card is dimmer.
                    for (int j = 0; j < card.length; ++j)
                        if (j != lit && card.step[j] == card.step[lit])
                        {
                            const auto other = cardCellBox (editor->strips[(size_t) r].cardArea.toFloat(), card.length, j);
                            EXPECT_GT (distance (at (image, scale, other.getCentre()), full), 40) << "ringer " << r << " step " << j;
                            break;
                        }
                }
                EXPECT_GT (litCards, 0);

                // The treble's line runs through ringer A's rows in the accent.
                const auto panel = editor->towerPanel.getBounds().toFloat();
                const auto rows = towerRowsLayout (editor->towerPanel.getHeight(), d.ringers[0].rowCount);
                const auto runs = bellLineRuns (d.ringers[0], rows, bellSpacing (editor->towerPanel.getWidth(), d.bellCount), 0);
                ASSERT_FALSE (runs.empty());
                const auto& run = runs.back();
                const auto mid = (run[run.size() / 2] + run[run.size() / 2 - 1]) / 2.0f;   // halfway along one segment
                const auto linePixel = at (image, scale, mid + panel.getPosition());
                EXPECT_LT (distance (linePixel, p[talv::oska::Colours::accent]), distance (linePixel, p[talv::oska::Colours::panel]))
                    << linePixel.toDisplayString (false);

                // The day line stands where the block puts the day.
                if (const auto line = dayLineBox (editor->dayArea.toFloat(), tower (TowerIndex::dayOn), d.dayPosition))
                {
                    const auto dayPixel = at (image, scale, { line->getX() + 0.5f, line->getY() + 3.0f });
                    EXPECT_LT (distance (dayPixel, p[talv::oska::Colours::accent2]), 60) << dayPixel.toDisplayString (false);
                }
            }
        }
    };

    int factoryIndexOf (const juce::String& name)
    {
        const auto& list = factoryList();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].name == name)
                return (int) i;
        return -1;
    }
}

TEST_F (PlayingTower, DefaultTownInBothSkinsAtTwoSizes)
{
    playBars (3.3);
    ASSERT_GT (h.processor.tower.towerDisplay.bellCount, 0);
    ASSERT_EQ (h.processor.tower.towerDisplay.bellSource, 3);   // the town rings

    for (const int skin : { 1, 0 })
    {
        auto& e = open (skin);
        EXPECT_EQ (e.towerDisplayCopy.townChord, 3);
        renderAndProbe ("town", skin);
    }
}

TEST_F (PlayingTower, FourRingersAClipTownAndTheDay)
{
    const int preset = factoryIndexOf ("Four Ropes");
    ASSERT_GE (preset, 0);
    h.processor.loadFactoryPreset (preset);
    for (int r = 0; r < 4; ++r)
        ASSERT_GT (tower (TowerIndex::ringer (r, TowerIndex::rOn)), 0.5f);

    // Six chords of one bar each, as a clip town.
    miditest::Track track;
    const int chords[6][3] { { 50, 53, 57 }, { 55, 59, 62 }, { 48, 52, 55 }, { 57, 60, 64 }, { 53, 57, 60 }, { 52, 55, 59 } };
    for (uint32_t bar = 0; bar < 6; ++bar)
    {
        for (int n : chords[bar])
            track.on (bar * 1920, 1, n, 100);
        for (int n : chords[bar])
            track.off (bar * 1920 + 1900, 1, n);
    }
    const auto clip = miditest::save (home.dir().getChildFile ("town.mid"), miditest::file ({ track }));
    const auto status = h.processor.importClip (clip, TalvOskaProcessor::ClipUse::town, 0);
    ASSERT_EQ (h.processor.held.material.town.size(), 6u) << status;

    h.setTower (TowerIndex::dayOn, 1.0f);
    h.setTower (TowerIndex::dayBars, 0.0f);   // the shortest day
    playBars (10.6);
    ASSERT_GE (h.processor.tower.towerDisplay.dayPosition, 0.0f);

    for (const int skin : { 1, 0 })
    {
        auto& e = open (skin);
        ProcessorProbe::recording (h.processor) = true;   // the light beside TAKE
        e.showStatus ("CARD A  STEP 1  UNDER  |  RIGHT-CLICK THE CARD FOR ITS LENGTH");
        renderAndProbe ("day", skin);

        const auto image = render (*editor, 1.0f);
        const auto light = recordingLightBox (e.takeKey.getBounds()).toFloat().getCentre();
        EXPECT_LT (distance (at (image, 1.0f, light), talv::oska::currentPalette()[talv::oska::Colours::accent]), 24);
        ProcessorProbe::recording (h.processor) = false;
    }
}
