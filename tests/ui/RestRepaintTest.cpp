#include "ui/EditorRig.h"
#include "editor/look/Skin.h"

#include <vector>

// At rest (audio running, nothing played, nothing touched) the editor asks for no repaint in any
// view: every pixel it would paint again is the same, and in a real window each repaint costs the
// process its paint and the X traffic. Each view is opened in a real editor on a real processor
// in both skins at 100 % and 175 %, its timers are driven by hand with blocks of silent audio
// between the ticks, and every repaint that reaches the editor is caught by a cached image that
// only counts. The first ticks paint the view; a second of ticks after them must ask for nothing.
// (The thank-you page is left out: its glow drifts for as long as it shows. The tower panel ticks
// only on screen; its ticks repaint only what changed, as its own tests check.)

namespace
{
    // Sees every repaint of the editor or of a visible child, and paints nothing.
    struct RepaintCounter : juce::CachedComponentImage
    {
        std::vector<juce::Rectangle<int>>& areas;
        explicit RepaintCounter (std::vector<juce::Rectangle<int>>& a) : areas (a) {}

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { areas.push_back ({ 0, 0, 1 << 20, 1 << 20 }); return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.push_back (area); return true; }
        void releaseResources() override {}
    };

    enum class View { tower, random, reset, history, harpLanes, harpTimeArc, harpHandsCanon, harpMidi };

    struct RestCase
    {
        const char* name;
        View view;
    };

    struct AtRest : ::testing::Test, EditorRig
    {
        static constexpr double sampleRate = 48000.0;
        static constexpr int blockSize = 512;
        juce::AudioBuffer<float> audio { 2, blockSize };
        juce::MidiBuffer midi;
        double nowMs = 1000.0;
        std::vector<juce::Rectangle<int>> repaints;

        AtRest() { processor.prepareToPlay (sampleRate, blockSize); }
        ~AtRest() override
        {
            if (editor != nullptr)
                editor->setCachedComponentImage (nullptr);
            editor.reset();
            processor.releaseResources();
            talv::oska::setCurrentSkin (1);
        }

        TalvOskaEditor& show (View view, int skin, float scale)
        {
            if (editor != nullptr)
                editor->setCachedComponentImage (nullptr);
            editor.reset();
            writeSettings ({ { "skin", juce::String (skin) }, { "scale", juce::String (scale) } });
            talv::oska::setCurrentSkin (skin);
            auto& e = open();
            e.setVisible (true);

            const bool harp = view >= View::harpLanes;
            setTower (TowerIndex::instrument, harp ? 1.0f : 0.0f);
            e.timerCallback();
            if (harp)
                e.harpPage->setPage ((int) view - (int) View::harpLanes);
            if (view == View::random)
                e.randomKey.onClick();
            if (view == View::reset)
                e.resetKey.onClick();
            if (view == View::history)
                e.historyKey.onClick();

            e.setCachedComponentImage (new RepaintCounter (repaints));
            return e;
        }

        // About 33 ms: the audio of that span in blocks, then each timer the view runs once
        // (the harp's strings tick every 25 ms, the HISTORY panel polls every 200 ms; once per
        // tick asks more of them than they do).
        void tick (TalvOskaEditor& e)
        {
            for (int i = 0; i < 3; ++i)
            {
                midi.clear();
                audio.clear();
                processor.processBlock (audio, midi);
            }
            nowMs += 33.0;
            e.timerCallback();
            if (e.harpPage->isVisible())
                e.harpPage->harpPanel.tick (nowMs);
            if (e.historyPanel != nullptr)
                e.historyPanel->timerCallback();
        }
    };
}

TEST_F (AtRest, NoViewAsksForARepaint)
{
    const RestCase cases[] {
        { "the tower page", View::tower },
        { "RANDOM", View::random },
        { "RESET", View::reset },
        { "HISTORY", View::history },
        { "the harp page, LANES", View::harpLanes },
        { "the harp page, TIME + ARC", View::harpTimeArc },
        { "the harp page, HANDS + CANON", View::harpHandsCanon },
        { "the harp page, MIDI", View::harpMidi },
    };

    for (const auto& c : cases)
        for (const int skin : { 0, 1 })
            for (const float scale : { 1.0f, 1.75f })
            {
                SCOPED_TRACE (juce::String (c.name) + ", skin " + juce::String (skin) + ", scale " + juce::String (scale));
                auto& e = show (c.view, skin, scale);
                ASSERT_EQ (e.harpPage->isVisible(), c.view >= View::harpLanes);

                for (int i = 0; i < 5; ++i)
                    tick (e);
                repaints.clear();
                for (int i = 0; i < 30; ++i)
                    tick (e);

                EXPECT_TRUE (repaints.empty()) << repaints.size() << " repaints, the first over "
                                               << repaints.front().toString();

                e.setCachedComponentImage (nullptr);
                repaints.clear();
            }
}
