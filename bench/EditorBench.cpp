// What the editor costs on the message thread, headless, with JUCE's software renderer:
//   EditorPaint/<view>/<skin>/<size>   a full repaint of a page or panel into a juce::Image (and the
//                                      first paint of each page, which paints its kept picture)
//   EditorTick/<case>                  the editor's 33 ms timer callback, nothing changed or while
//                                      both instruments play (the blocks between two ticks run
//                                      untimed, as the audio thread would run them)
//   EditorTickRepaint/<skin>/<size>    the tower page's largest live repaint (the RINGERS and TOWN
//                                      zones, asked for when a tower parameter, card or the town changed)
//   EditorHistoryPoll                  the HISTORY panel's 200 ms poll over eight steps, nothing changed
//   EditorOpenClose                    constructing and destroying the editor
// Each benchmark uses a fresh processor in a fresh HOME. At exit the program prints every figure
// beside its budget (where one applies).

#include "editor/EditorLayout.h"
#include "editor/TalvOskaEditor.h"
#include "editor/look/Skin.h"
#include "RealTimeScenarios.h"
#include "tests/support/TempHome.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    double millisecondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    // The mean time of every editor benchmark, printed as one table at exit.
    class EditorSummary
    {
    public:
        void record (const std::string& name, double meanMs, double medianMs, double worstMs, double budgetMs)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            rows[name] = { meanMs, medianMs, worstMs, budgetMs };
        }

        ~EditorSummary()
        {
            if (rows.empty())
                return;
            std::printf ("\nTALV OSKA editor on the message thread (software renderer), milliseconds\n");
            std::printf ("(a budget holds for the mean; the median shows what a busy machine adds)\n");
            std::printf ("%-34s %10s %10s %10s %10s  %s\n", "case", "mean ms", "median ms", "worst ms", "budget ms", "");
            for (const auto& [name, r] : rows)
            {
                const bool over = r.budgetMs >= 0.0 && r.meanMs > r.budgetMs;
                const std::string median = r.medianMs >= 0.0 ? std::to_string (r.medianMs).substr (0, 8) : "-";
                if (r.budgetMs >= 0.0)
                    std::printf ("%-34s %10.3f %10s %10.3f %10.3f  %s\n", name.c_str(), r.meanMs, median.c_str(), r.worstMs, r.budgetMs, over ? "OVER BUDGET" : "ok");
                else
                    std::printf ("%-34s %10.3f %10s %10.3f %10s\n", name.c_str(), r.meanMs, median.c_str(), r.worstMs, "-");
            }
        }

    private:
        struct Row { double meanMs, medianMs, worstMs, budgetMs; };
        std::mutex mutex;
        std::map<std::string, Row> rows;
    };

    EditorSummary summary;

    // Runs a timed body once per iteration, reports the mean and worst against a budget.
    template <typename Body>
    void timeEach (benchmark::State& state, const std::string& name, double budgetMs, Body&& body)
    {
        double total = 0.0, worst = 0.0;
        long long n = 0;
        std::vector<double> times;
        times.reserve ((size_t) state.max_iterations);
        for (auto _ : state)
        {
            const double ms = body();
            times.push_back (ms);
            state.SetIterationTime (ms * 1.0e-3);
            total += ms;
            worst = std::max (worst, ms);
            ++n;
        }
        const double mean = n > 0 ? total / (double) n : 0.0;
        std::sort (times.begin(), times.end());
        const double median = times.empty() ? 0.0 : times[times.size() / 2];
        state.counters["ms_mean"] = mean;
        state.counters["ms_median"] = median;
        state.counters["ms_worst"] = worst;
        state.counters["ms_budget"] = budgetMs;
        summary.record (name, mean, median, worst, budgetMs);
        if (budgetMs >= 0.0 && mean > budgetMs)
            state.SetLabel ("OVER BUDGET");
    }

    void setTower (TalvOskaProcessor& p, int index, float plain)
    {
        auto* param = p.towerParams[index];
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
    }

    // The views a full repaint is measured on.
    enum class View { tower, harpLanes, harpTimeArc, harpHandsCanon, harpMidi, random, reset, history, thanks };

    const char* viewName (View v)
    {
        switch (v)
        {
            case View::tower:          return "tower";
            case View::harpLanes:      return "harp-lanes";
            case View::harpTimeArc:    return "harp-time-arc";
            case View::harpHandsCanon: return "harp-hands-canon";
            case View::harpMidi:       return "harp-midi";
            case View::random:         return "random";
            case View::reset:          return "reset";
            case View::history:        return "history";
            case View::thanks:         return "thanks";
        }
        return "?";
    }

    bool isHarp (View v) { return v == View::harpLanes || v == View::harpTimeArc || v == View::harpHandsCanon || v == View::harpMidi; }

    // An editor opened on a processor with its timers stopped (each tick is driven by hand).
    std::unique_ptr<TalvOskaEditor> openEditor (TalvOskaProcessor& processor)
    {
        auto editor = std::make_unique<TalvOskaEditor> (processor);
        editor->stopTimer();
        return editor;
    }

    // An editor in a skin (0 TALV, 1 SPACE) at a size in percent of the design size.
    std::unique_ptr<TalvOskaEditor> openEditor (TalvOskaProcessor& processor, int skin, int percent)
    {
        auto editor = openEditor (processor);
        editor->applySkin (skin == 0 ? talv::oska::Skin::talv : talv::oska::Skin::space);
        editor->setSize (juce::roundToInt (10.0f * (float) percent), juce::roundToInt (6.4f * (float) percent));
        return editor;
    }

    // Shows a view in an open editor: the harp page and its sub-page, or a panel over the tower page.
    void showView (TalvOskaEditor& e, TalvOskaProcessor& p, View v)
    {
        if (isHarp (v))
        {
            setTower (p, TowerIndex::instrument, 1.0f);
            e.timerCallback();
            e.harpPage->setPage ((int) v - (int) View::harpLanes);
        }
        else if (v == View::random)
            e.randomKey.onClick();
        else if (v == View::reset)
            e.resetKey.onClick();
        else if (v == View::history)
        {
            for (int i = 1; i <= 8; ++i)
            {
                p.undoManager.beginNewTransaction ("BELLS  " + juce::String (i));
                setTower (p, TowerIndex::bells, (float) (2 + i));
                p.flushParameterState();
            }
            e.historyKey.onClick();
        }
        else if (v == View::thanks)
        {
            e.thanksSpot.onClick();
            e.thanksPage.stopTimer();
            e.thanksPage.setAnimationClock (12.0f);   // everything faded in
        }
        e.timerCallback();
    }

    double budgetForPaint (View v, int percent)
    {
        return percent == 175 && (v == View::tower || isHarp (v)) ? 8.0 : -1.0;
    }

    void paintBench (benchmark::State& state, View view, int skin, int percent)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        TempHome home;
        TalvOskaProcessor processor;
        processor.stopTimer();
        auto editor = openEditor (processor, skin, percent);
        showView (*editor, processor, view);

        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true, juce::SoftwareImageType());
        const std::string name = std::string ("paint ") + viewName (view) + " " + (skin == 0 ? "talv" : "space") + " " + std::to_string (percent) + "%";
        {
            // The first paint fills the glyph caches and paints the pages' kept pictures (backdrop
            // and frames); repaints are what is measured. The first is shown for the two pages.
            const auto start = Clock::now();
            juce::Graphics g (image);
            editor->paintEntireComponent (g, true);
            const double first = millisecondsSince (start);
            if (view == View::tower || view == View::harpLanes)
                summary.record ("first " + name, first, -1.0, first, -1.0);
        }
        timeEach (state, name, budgetForPaint (view, percent), [&]
        {
            const auto start = Clock::now();
            juce::Graphics g (image);
            editor->paintEntireComponent (g, true);
            return millisecondsSince (start);
        });
        editor.reset();
    }

    // The timer callback on a page; with `playing`, both instruments run (the tower into the harp)
    // and the blocks of one 33 ms tick are processed before each timed callback.
    void tickBench (benchmark::State& state, bool playing, bool harpPage)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        TempHome home;
        constexpr int blockSize = 512;
        ScenarioRig rig (playing ? Scenario::towerIntoHarp : Scenario::idle, blockSize);
        rig.processor.stopTimer();
        auto editor = openEditor (rig.processor);
        // The instrument key: THE HARP shows the harp page; pressed again while THE TOWER INTO THE
        // HARP plays, that key shows the harp page instead of the tower page.
        if (harpPage)
            editor->instrumentKeys[playing ? 2 : 1].onClick();
        editor->timerCallback();
        editor->timerCallback();

        const int blocksPerTick = (int) std::ceil (ScenarioRig::sampleRate * 0.033 / blockSize);
        const std::string name = std::string ("tick ") + (playing ? "playing " : "nothing changed ") + (harpPage ? "harp" : "tower");
        timeEach (state, name, playing ? -1.0 : 0.2, [&]
        {
            if (playing)
                for (int b = 0; b < blocksPerTick; ++b)
                {
                    rig.beginBlock();
                    rig.process();
                    rig.endBlock();
                }
            const auto start = Clock::now();
            editor->timerCallback();
            return millisecondsSince (start);
        });
        editor.reset();
    }

    // The largest repaint the tower page's timer asks for (the RINGERS and TOWN zones, when a tower
    // parameter, a card or the town changed), painted as the window would paint it. While the
    // tower plays, only the cards whose step moved and the town row are repainted.
    void tickRepaintBench (benchmark::State& state, int skin, int percent)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        TempHome home;
        TalvOskaProcessor processor;
        processor.stopTimer();
        auto editor = openEditor (processor, skin, percent);
        editor->timerCallback();

        const float scale = (float) percent / 100.0f;
        juce::RectangleList<int> dirty;
        for (auto z : { EditorLayout::ringersZone, EditorLayout::townZone })
            dirty.add (editor->zones[(size_t) z].toFloat().transformedBy (juce::AffineTransform::scale (scale)).getSmallestIntegerContainer());

        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true, juce::SoftwareImageType());
        auto paintDirty = [&]
        {
            juce::Graphics g (image);
            g.reduceClipRegion (dirty);
            editor->paintEntireComponent (g, true);
        };
        paintDirty();
        const std::string name = std::string ("tick repaint tower ") + (skin == 0 ? "talv" : "space") + " " + std::to_string (percent) + "%";
        timeEach (state, name, -1.0, [&]
        {
            const auto start = Clock::now();
            paintDirty();
            return millisecondsSince (start);
        });
        editor.reset();
    }

    // The HISTORY panel's poll while nothing changes: it finds nothing written, announced or
    // renamed, and reads no list.
    void historyPollBench (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        TempHome home;
        TalvOskaProcessor processor;
        processor.stopTimer();
        auto editor = openEditor (processor);
        showView (*editor, processor, View::history);
        editor->historyPanel->stopTimer();
        editor->historyPanel->timerCallback();

        timeEach (state, "HISTORY poll, nothing changed", 0.005, [&]
        {
            const auto start = Clock::now();
            editor->historyPanel->timerCallback();
            return millisecondsSince (start);
        });
        editor.reset();
    }

    void openCloseBench (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        TempHome home;
        TalvOskaProcessor processor;
        processor.stopTimer();
        double openTotal = 0.0, openWorst = 0.0, openFirst = -1.0;
        long long n = 0;
        timeEach (state, "open + close editor", -1.0, [&]
        {
            const auto start = Clock::now();
            auto editor = std::make_unique<TalvOskaEditor> (processor);
            const double open = millisecondsSince (start);
            openTotal += open;
            openWorst = std::max (openWorst, open);
            if (openFirst < 0.0)
                openFirst = open;
            ++n;
            editor.reset();
            return millisecondsSince (start);
        });
        const double openMean = n > 0 ? openTotal / (double) n : 0.0;
        state.counters["ms_open_mean"] = openMean;
        summary.record ("open editor", openMean, -1.0, openWorst, 150.0);
        // The first editor on a processor costs the most (the budget holds for it too).
        summary.record ("open editor, the first", openFirst, -1.0, openFirst, 150.0);
    }

    const bool registered = []
    {
        for (int v = 0; v <= (int) View::thanks; ++v)
            for (int skin : { 0, 1 })
                for (int percent : { 100, 175 })
                {
                    const auto view = (View) v;
                    const std::string name = std::string ("EditorPaint/") + viewName (view) + "/" + (skin == 0 ? "talv" : "space") + "/" + std::to_string (percent);
                    benchmark::RegisterBenchmark (name.c_str(), paintBench, view, skin, percent)
                        ->Iterations (20)->UseManualTime()->Unit (benchmark::kMillisecond);
                }

        for (bool playing : { false, true })
            for (bool harp : { false, true })
            {
                const std::string name = std::string ("EditorTick/") + (playing ? "playing/" : "idle/") + (harp ? "harp" : "tower");
                benchmark::RegisterBenchmark (name.c_str(), tickBench, playing, harp)
                    ->Iterations (300)->UseManualTime()->Unit (benchmark::kMicrosecond);
            }

        for (int skin : { 0, 1 })
            for (int percent : { 100, 175 })
            {
                const std::string name = std::string ("EditorTickRepaint/tower/") + (skin == 0 ? "talv/" : "space/") + std::to_string (percent);
                benchmark::RegisterBenchmark (name.c_str(), tickRepaintBench, skin, percent)
                    ->Iterations (20)->UseManualTime()->Unit (benchmark::kMillisecond);
            }

        benchmark::RegisterBenchmark ("EditorHistoryPoll", historyPollBench)
            ->Iterations (300)->UseManualTime()->Unit (benchmark::kMicrosecond);

        benchmark::RegisterBenchmark ("EditorOpenClose", openCloseBench)
            ->Iterations (10)->UseManualTime()->Unit (benchmark::kMillisecond);
        return true;
    }();
}
