#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

// Watches one call that must return promptly. The call runs on the test's own thread; when it
// has not returned within the limit, the watch prints which call hangs and ends the test program
// at once with a failure (a hung call cannot be stopped), so a hang costs seconds, not the test
// runner's whole timeout.
//
//     { HangWatch watch ("MIDI map file: " + what); TalvOskaProcessor p; }
class HangWatch
{
public:
    explicit HangWatch (std::string callName, std::chrono::seconds limit = std::chrono::seconds (20))
        : name (std::move (callName)),
          watcher ([this, limit]
          {
              std::unique_lock<std::mutex> lock (mutex);
              if (! finished.wait_for (lock, limit, [this] { return done; }))
              {
                  std::fprintf (stderr, "\nFAILED: %s did not return within %d s: it hangs\n",
                                name.c_str(), (int) limit.count());
                  std::fflush (stderr);
                  std::_Exit (1);
              }
          })
    {
    }

    ~HangWatch()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }
        finished.notify_all();
        watcher.join();
    }

private:
    std::string name;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watcher;

    HangWatch (const HangWatch&) = delete;
    HangWatch& operator= (const HangWatch&) = delete;
};
