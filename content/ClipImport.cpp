/*
 * Turns a MIDI clip into timed notes and derives playing material from them. readTowerClip loads
 * the events and hands them to towerClipFromEvents, which fills a ClipReading with notes measured
 * in beats and a length in bars of four beats. The functions after it only read that result or its
 * notes, so they can run in any order. Readers report failure as display text; an empty string
 * means success.
 */
#include "content/ClipImport.h"
#include "content/StateText.h"
#include "content/XmlText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
    constexpr double beatsPerBar = 4.0;
    constexpr double unmatchedNoteBeats = 0.25;
    constexpr double shortestNoteBeats = 1.0 / 64.0;
    constexpr double barTolerance = 1.0e-6;
    constexpr int maxTownChords = 16;
    constexpr int maxChordNotes = 8;
    constexpr size_t maxBells = 8;
    constexpr size_t maxRingerClipNotes = 512;
    constexpr double maxRingerClipBeats = 64.0;

    // Correlation of two 12-value profiles after removing their means, so overall level and scale
    // don't matter. A flat profile has no spread to divide by and scores 0.
    double pearson (const double* x, const double* p)
    {
        double mx = 0.0, mp = 0.0;
        for (int i = 0; i < 12; ++i)
        {
            mx += x[i];
            mp += p[i];
        }
        mx /= 12.0;
        mp /= 12.0;

        double sxp = 0.0, sxx = 0.0, spp = 0.0;
        for (int i = 0; i < 12; ++i)
        {
            const double dx = x[i] - mx, dp = p[i] - mp;
            sxp += dx * dp;
            sxx += dx * dx;
            spp += dp * dp;
        }
        if (! (sxx > 0.0) || ! (spp > 0.0))
            return 0.0;
        return sxp / std::sqrt (sxx * spp);
    }
}

//==============================================================================
juce::String towerClipFromEvents (ClipFileEvents& file, ClipReading& out)
{
    // Only notes and length are reset, so the name set by readTowerClip survives. A failure leaves
    // no notes and one bar.
    out.notes.clear();
    out.beats = beatsPerBar;

    if (file.timeFormat <= 0)
        return "SMPTE TIME IS NOT READ YET";

    mergeClipTracks (file.events);
    pairClipNotes (file.events.data(), file.events.size(), (double) file.timeFormat,
                   unmatchedNoteBeats, shortestNoteBeats, maxClipNoteEvents, out.notes);

    if (out.notes.empty())
        return "NO NOTES IN THE CLIP";

    double end = 0.0;
    for (const auto& n : out.notes)
        end = std::max (end, n.start + n.length);

    // Whole empty bars before the first note are cut, but its place within the bar stays: a start
    // of 9.5 gives an offset of 8 and becomes 1.5. front() is taken as the earliest note.
    const double firstBar = std::floor (out.notes.front().start / beatsPerBar);
    const double offset = firstBar * beatsPerBar;
    for (auto& n : out.notes)
        n.start -= offset;

    // end was measured before the shift, hence the subtraction. The tolerance keeps rounding error
    // from adding a bar: 8.000001 beats still gives 8, while 8.1 gives 12.
    out.beats = std::max (beatsPerBar, beatsPerBar * std::ceil ((end - offset) / beatsPerBar - barTolerance));
    return {};
}

juce::String readTowerClip (const juce::File& file, ClipReading& out)
{
    out = {};
    out.name = nameOfFile (file);

    ClipFileEvents events;
    switch (readClipFile (file, events))
    {
        case ClipReadResult::cantOpen: return "CAN'T OPEN THE FILE";
        case ClipReadResult::tooLarge: return "THE FILE IS TOO LARGE";
        case ClipReadResult::notMidi:  return "NOT A MIDI FILE";
        case ClipReadResult::ok:       break;
    }
    return towerClipFromEvents (events, out);
}

//==============================================================================
std::vector<std::vector<int>> clipTownChords (const ClipReading& clip)
{
    const int bars = juce::jlimit (1, maxTownChords, (int) std::ceil (clip.beats / beatsPerBar - barTolerance));
    std::vector<std::vector<int>> chords;

    for (int b = 0; b < bars; ++b)
    {
        const double barStart = b * beatsPerBar, barEnd = barStart + beatsPerBar;
        std::array<double, 128> total {};

        for (const auto& n : clip.notes)
        {
            // A note counts in each bar it sounds in: one from beat 3 to 6 adds 1 beat to the
            // first bar and 2 to the second.
            const double overlap = std::min (n.start + n.length, barEnd) - std::max (n.start, barStart);
            if (overlap > 0.0)
                total[(size_t) n.note] += overlap;
        }

        // Passing notes drop out: if the longest total is 4 beats, notes under 1 beat are left
        // out. In a silent bar the threshold is 0, so the separate test above zero is what keeps
        // the chord empty.
        const double threshold = 0.25 * *std::max_element (total.begin(), total.end());
        std::vector<int> chord;
        for (int note = 0; note < 128; ++note)
            if (total[(size_t) note] > 0.0 && total[(size_t) note] >= threshold)
                chord.push_back (note);

        // The chord is in ascending order, so erasing from the front keeps the highest notes.
        if (chord.size() > (size_t) maxChordNotes)
            chord.erase (chord.begin(), chord.end() - maxChordNotes);

        // A silent bar holds the previous chord; silent bars at the start stay empty.
        if (chord.empty() && ! chords.empty())
            chord = chords.back();

        chords.push_back (std::move (chord));
    }
    return chords;
}

// Sums note lengths per pitch class and correlates them with both profiles at each of the 12
// roots. Ties keep the first candidate, lower root and major first, so empty input, which scores 0
// throughout, gives root 0 major.
ClipKey clipKey (const std::vector<ClipNote>& notes)
{
    static const double major[12] = { 6.35, 2.23, 3.48, 2.33, 4.38, 4.09, 2.52, 5.19, 2.39, 3.66, 2.29, 2.88 };
    static const double minor[12] = { 6.33, 2.68, 3.52, 5.38, 2.60, 3.53, 2.54, 4.75, 3.98, 2.69, 3.34, 3.17 };

    double w[12] = {};
    for (const auto& n : notes)
        w[((n.note % 12) + 12) % 12] += n.length;

    ClipKey best;
    double bestScore = -2.0;
    for (int r = 0; r < 12; ++r)
    {
        double x[12];
        // Rotated so that index 0 is the candidate root, as in the profiles.
        for (int i = 0; i < 12; ++i)
            x[i] = w[(r + i) % 12];

        for (int m = 0; m < 2; ++m)
        {
            const double score = pearson (x, m == 0 ? major : minor);
            if (score > bestScore)
            {
                bestScore = score;
                best = { r, m == 1 };
            }
        }
    }
    return best;
}

std::vector<int> clipBells (const ClipReading& clip)
{
    std::array<double, 128> weight {};
    // The extra 0.25 per note lets repeats count: four notes of 0.25 weigh 2.0, more than one of
    // 1.5 at 1.75.
    for (const auto& n : clip.notes)
        weight[(size_t) n.note] += n.length + 0.25;

    std::vector<int> order;
    for (int note = 0; note < 128; ++note)
        if (weight[(size_t) note] > 0.0)
            order.push_back (note);

    // Heaviest first; of equal weights the lower note stays.
    std::stable_sort (order.begin(), order.end(),
                      [&] (int a, int b) { return weight[(size_t) a] > weight[(size_t) b]; });
    if (order.size() > maxBells)
        order.resize (maxBells);
    std::sort (order.begin(), order.end());
    return order;
}

Card clipCard (const ClipReading& clip)
{
    // Four steps per beat over at most 8 beats: a 4-beat clip gives 16 steps.
    const int steps = juce::jlimit (1, 32, (int) std::lround (std::min (clip.beats, 8.0) * 4.0));

    int loudest[32] = {};
    for (const auto& n : clip.notes)
    {
        // Rounds to the nearest step. The range is checked before the cast to int, and late notes
        // are dropped, not wrapped: in 16 steps, a start of 3.9 rounds to 16 and is ignored.
        const double i = std::round (n.start * 4.0);
        if (i >= 0.0 && i < (double) steps)
            loudest[(int) i] = std::max (loudest[(int) i], (int) n.velocity);
    }

    // A step gets 2 only within 90 % of the loudest and above velocity 89: with a peak of 120 the
    // threshold is 108, so 100 gives 1. With a peak of 80 no step gets 2.
    const double threshold = 0.9 * std::max (*std::max_element (loudest, loudest + 32), 1);

    Card card;
    bool any = false;
    for (int i = 0; i < steps; ++i)
    {
        if (loudest[i] == 0)
            card.step[i] = 0;
        else if (loudest[i] > 89 && loudest[i] >= threshold)
            card.step[i] = 2;
        else
            card.step[i] = 1;
        any = any || card.step[i] != 0;
    }
    if (! any)
        card.step[0] = 2;
    card.length = steps;
    return card;
}

RingerClip clipRingerClip (const ClipReading& clip)
{
    RingerClip r;
    r.beats = std::min (clip.beats, maxRingerClipBeats);

    // The first notes in time order, also those that start after the clip's kept beats (they
    // wait there silently). Each is kept as the stored state holds it, four decimals and no
    // longer than the clip, so that saving and restoring changes nothing; a far note of a
    // damaged file that the state could not hold ends the clip.
    for (const auto& n : clip.notes)
    {
        if (r.notes.size() >= maxRingerClipNotes)
            break;
        const double start = toFourDecimals (n.start);
        if (! (start >= 0.0 && start <= maxStoredClipBeats))
            break;
        r.notes.push_back (n);
        r.notes.back().start = start;
        // The cap is the clip's length, not the time left after the start: in a 4-beat clip, a
        // 6-beat note at beat 3 keeps 4 beats.
        r.notes.back().length = toFourDecimals (std::min (n.length, r.beats));
    }
    return r;
}
