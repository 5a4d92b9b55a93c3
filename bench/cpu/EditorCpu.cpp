// What the open editor costs the message thread in real time, in a real window: both instruments
// play (the busy tower feeding the harp, as the real-time benchmark's TOWER INTO HARP scenario)
// on an audio thread of its own at the pace of the audio, and the message thread's CPU time is
// read over a span of wall-clock time with the editor closed, open on the tower page and open on
// the harp page, at 100 %. The difference between open and closed is the editor's timers and
// repaints (JUCE's software renderer; the X server's own work is not in it).
//
// Run under a display: scripts/editor-cpu.sh (Xvfb). Seconds per case: TALV_OSKA_CPU_SECONDS
// (default 10); another scenario of the real-time benchmark: TALV_OSKA_CPU_SCENARIO (1..9).
// Goal: the editor's share under 5 % of one core.

#include "bench/RealTimeScenarios.h"
#include "editor/TalvOskaEditor.h"
#include "tests/support/QuietApplication.h"
#include "tests/support/TempHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>

namespace
{
    juce::JUCEApplicationBase* createApplication() { return new QuietApplication ("TALV OSKA editor CPU"); }

    double threadCpuSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
    }

    // The message thread's CPU time over a span of wall-clock time, as a share of one core.
    struct Span
    {
        double cpu = threadCpuSeconds();
        std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();

        double percent() const
        {
            const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - wall).count();
            return 100.0 * (threadCpuSeconds() - cpu) / seconds;
        }
    };

    // The audio thread: the scenario's blocks, each started when its audio is due.
    class AudioThread
    {
    public:
        explicit AudioThread (ScenarioRig& r) : rig (r), thread ([this] { run(); }) {}

        ~AudioThread()
        {
            running = false;
            thread.join();
        }

        long long eventsOut() const { return events.load(); }
        double cpuPercent() const { return cpu.load(); }

    private:
        void run()
        {
            const auto blockTime = std::chrono::duration<double> (rig.block / ScenarioRig::sampleRate);
            auto due = std::chrono::steady_clock::now();
            const double cpuStart = threadCpuSeconds();
            const auto wallStart = due;
            while (running)
            {
                rig.beginBlock();
                rig.process();
                events += rig.endBlock();
                due += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockTime);
                std::this_thread::sleep_until (due);
                const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
                cpu = 100.0 * (threadCpuSeconds() - cpuStart) / wall;
            }
        }

        ScenarioRig& rig;
        std::atomic<bool> running { true };
        std::atomic<long long> events { 0 };
        std::atomic<double> cpu { 0.0 };
        std::thread thread;
    };
}

int main()
{
    juce::JUCEApplicationBase::createInstance = &createApplication;
    juce::ScopedJuceInitialiser_GUI juce;
    TempHome home;

    double seconds = 10.0;
    if (const char* s = std::getenv ("TALV_OSKA_CPU_SECONDS"))
        seconds = juce::jlimit (1.0, 600.0, juce::String (s).getDoubleValue());

    // The real-time benchmark's scenario to play (TALV_OSKA_CPU_SCENARIO, 1..9; 8 TOWER INTO HARP).
    auto scenario = Scenario::towerIntoHarp;
    if (const char* s = std::getenv ("TALV_OSKA_CPU_SCENARIO"))
        scenario = scenarioAt (juce::jlimit (1, scenarioCount, juce::String (s).getIntValue()) - 1);

    double closed = 0.0, tower = 0.0, harp = 0.0;
    long long events = 0;
    double audioPercent = 0.0;
    {
        ScenarioRig rig (scenario, 512);
        AudioThread audio (rig);

        // The cases run one after the other from timers inside the message loop, which waits for
        // its next event as a host's does (runDispatchLoopUntil would poll every millisecond).
        std::unique_ptr<juce::AudioProcessorEditor> owned;
        std::unique_ptr<juce::DocumentWindow> window;
        Span span;
        const int spanMs = (int) (seconds * 1000.0), settleMs = 1000;
        std::function<void()> after;
        auto then = [&after] (int ms, std::function<void()> next)
        {
            after = std::move (next);
            juce::Timer::callAfterDelay (ms, [&after] { auto f = std::move (after); f(); });
        };

        span = {};
        then (spanMs, [&]
        {
            closed = span.percent();
            owned.reset (rig.processor.createEditorIfNeeded());
            window = std::make_unique<juce::DocumentWindow> ("TALV OSKA", juce::Colours::black, juce::DocumentWindow::closeButton);
            window->setUsingNativeTitleBar (true);
            window->setContentNonOwned (owned.get(), true);
            window->setVisible (true);
            owned->setSize (1000, 640);
            then (settleMs, [&]   // mapped, first paints done
            {
                span = {};
                then (spanMs, [&]
                {
                    tower = span.percent();
                    auto& editor = *dynamic_cast<TalvOskaEditor*> (owned.get());
                    editor.harpView = true;
                    editor.updateView();
                    then (settleMs, [&]
                    {
                        span = {};
                        then (spanMs, [&]
                        {
                            harp = span.percent();
                            window->clearContentComponent();
                            owned.reset();
                            window.reset();
                            juce::MessageManager::getInstance()->stopDispatchLoop();
                        });
                    });
                });
            });
        });
        juce::MessageManager::getInstance()->runDispatchLoop();
        events = audio.eventsOut();
        audioPercent = audio.cpuPercent();
    }

    const double goal = 5.0;
    std::printf ("\nTALV OSKA editor on the message thread while scenario %s plays, %.0f s each,\n"
                 "at 100 %% (1000 x 640), in percent of one core\n", scenarioName (scenario), seconds);
    std::printf ("%-32s %8.2f %%\n", "editor closed", closed);
    std::printf ("%-32s %8.2f %%   editor's share %.2f %%  %s\n", "editor open, tower page", tower, tower - closed, tower - closed < goal ? "ok" : "OVER 5 %");
    std::printf ("%-32s %8.2f %%   editor's share %.2f %%  %s\n", "editor open, harp page", harp, harp - closed, harp - closed < goal ? "ok" : "OVER 5 %");
    std::printf ("(audio thread %.2f %% of one core, %lld MIDI events sent)\n", audioPercent, events);
    return events > 0 ? 0 : 1;
}
