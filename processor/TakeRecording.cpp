#include "processor/TalvOskaProcessor.h"
#include "content/TakeFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    constexpr int drainBatch = 512;
    constexpr size_t takeStartCapacity = 8192;

    // Empties one tap in batches, keeping the records when asked.
    void drainTap (TakeTap& tap, bool keep, std::vector<TakeEvent>& into)
    {
        TakeEvent batch[drainBatch];
        for (;;)
        {
            int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
            tap.fifo.prepareToRead (drainBatch, start1, size1, start2, size2);
            const int total = size1 + size2;
            if (total <= 0)
                return;

            std::copy (tap.events + start1, tap.events + start1 + size1, batch);
            if (size2 > 0)
                std::copy (tap.events + start2, tap.events + start2 + size2, batch + size1);
            tap.fifo.finishedRead (total);

            if (keep)
                into.insert (into.end(), batch, batch + total);
        }
    }

    const juce::String nothingSaved { "TAKE  |  NOTHING PLAYED, NOTHING SAVED" };
}

void TalvOskaProcessor::drainTakeFifos()
{
    drainTap (tower.towerTap, recording && ! takeFromHarp, takeEvents);
    drainTap (harp.harpTap, recording && takeFromHarp, takeEvents);
}

juce::String TalvOskaProcessor::startTake()
{
    drainTakeFifos();   // not recording: whatever waits is discarded

    takeEvents.clear();
    if (takeEvents.capacity() < takeStartCapacity)
        takeEvents.reserve (takeStartCapacity);

    recording = true;

    const float raw = towerRaw[TowerIndex::instrument]->load();
    const int instrument = std::isfinite (raw) ? (int) raw : 0;
    takeFromHarp = instrument != 0;
    tower.towerTap.armed.store (! takeFromHarp);
    harp.harpTap.armed.store (takeFromHarp);

    return takeFromHarp ? "TAKE  |  RECORDING WHAT THE HARP PLAYS  |  PRESS TAKE AGAIN TO STOP"
                        : "TAKE  |  RECORDING WHAT THE TOWER RINGS  |  PRESS TAKE AGAIN TO STOP";
}

juce::String TalvOskaProcessor::stopTake (int settleMs)
{
    tower.towerTap.armed.store (false);
    harp.harpTap.armed.store (false);

    // A block that began with the tap active may still push records until it ends.
    if (settleMs > 0)
        juce::Thread::sleep (settleMs);

    drainTakeFifos();
    recording = false;

    if (takeEvents.empty())
        return nothingSaved;

    // The tempo and the start are read in arrival order; then the take's records stay in time
    // order (equal times in arrival order), as the file has them.
    const auto take = buildTake (takeEvents, takeTempo);
    if (std::any_of (takeEvents.begin(), takeEvents.end(), [] (const TakeEvent& e) { return e.noteOn; }))
        std::stable_sort (takeEvents.begin(), takeEvents.end(), [] (const TakeEvent& a, const TakeEvent& b)
        {
            // A time that is not a number sorts last, so the order stays strict.
            const auto key = [] (double t) { return std::isnan (t) ? std::numeric_limits<double>::infinity() : t; };
            return key (a.time) < key (b.time);
        });
    if (! take.hasNotes)
        return nothingSaved;

    const auto stem = takeFileStem (held.presetName, takeTempo, take.bars);
    const auto folder = takesFolder();
    folder.createDirectory();

    const auto file = uniqueTakeFile (folder, stem);
    const bool inFolder = file.getParentDirectory() == folder;

    if (folder.isDirectory() && inFolder && writeTakeFile (file, take.smf))
    {
        lastTake = file;
        return "TAKE  |  " + file.getFileNameWithoutExtension().toUpperCase() + "  |  SAVED IN TAKES  |  DRAG IT OUT";
    }

    // Notes were played but could not be kept: say so, and keep offering the last good take.
    return "TAKE  |  " + stem.toUpperCase() + "  |  COULD NOT BE WRITTEN IN TAKES, NOTHING SAVED";
}
