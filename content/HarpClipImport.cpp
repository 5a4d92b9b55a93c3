/*
 * Turns a MIDI clip into step lanes for the harp in two stages. readHarpClipNotes reads the file
 * and pairs its events into notes measured in beats. harpLanesFromNotes then puts them on a
 * 32-step grid, keeps one note per step, and writes it as a chord role, an octave, a velocity and
 * a gate. The stages share no state, so the same notes can be laid out again with another step
 * length.
 */
#include "content/HarpClipImport.h"
#include "content/ClipReader.h"
#include "processor/ParameterTables.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
    constexpr double smpteTicksPerBeat = 960.0;
    constexpr double unmatchedNoteBeats = 0.25;
    constexpr double shortestNoteBeats = 0.01;
    constexpr int steps = 32;
}

double harpClipStepBeats (int rateChoice)
{
    if (rateChoice < 0)
        rateChoice = 0;
    if (rateChoice > 15)
        return 4.0;
    return harpRateBeats[rateChoice];
}

juce::String readHarpClipNotes (const juce::File& file, std::vector<ClipNote>& notes)
{
    notes.clear();
    ClipFileEvents events;
    switch (readClipFile (file, events))
    {
        case ClipReadResult::cantOpen:
        case ClipReadResult::notMidi:  return "NOT A MIDI FILE";
        case ClipReadResult::tooLarge: return "THE FILE IS TOO LARGE";
        case ClipReadResult::ok:       break;
    }

    // A negative division means SMPTE time, which has no beats; it and zero, which could not be
    // divided by, take the fixed resolution.
    const double ticksPerBeat = events.timeFormat > 0 ? (double) events.timeFormat : smpteTicksPerBeat;

    // Each track's events lie together in file order; notes pair only within their track.
    const auto& all = events.events;
    for (size_t begin = 0; begin < all.size() && notes.size() < maxHarpClipNotes;)
    {
        size_t end = begin;
        while (end < all.size() && all[end].track == all[begin].track)
            ++end;
        // pairClipNotes appends to notes, so the limit passed is what is left of the whole clip's
        // allowance, not a fresh one per track.
        pairClipNotes (all.data() + begin, end - begin, ticksPerBeat, unmatchedNoteBeats,
                       shortestNoteBeats, maxHarpClipNotes - notes.size(), notes);
        begin = end;
    }
    return {};
}

bool harpLanesFromNotes (std::vector<ClipNote> notes, double stepBeats, HarpClipLanes& out)
{
    out = {};
    if (notes.empty() || ! (stepBeats > 0.0))
        return false;

    std::stable_sort (notes.begin(), notes.end(),
                      [] (const ClipNote& a, const ClipNote& b) { return a.start < b.start; });

    // The small tolerance keeps a start that rounding left just under a bar line, such as
    // 7.9999999999, in the bar at 8.
    const double barStart = 4.0 * std::floor (notes.front().start / 4.0 + 1.0e-9);

    // The highest note of each step; of equal pitches the first one stays.
    std::map<int, ClipNote> stepNotes;
    for (const auto& n : notes)
    {
        const double s = std::round ((n.start - barStart) / stepBeats);
        if (! (s >= 0.0 && s < (double) steps))
            continue;
        auto it = stepNotes.find ((int) s);
        if (it == stepNotes.end())
            stepNotes.emplace ((int) s, n);
        else if (it->second.note < n.note)
            it->second = n;
    }

    if (stepNotes.empty())
        return false;

    const int highestStep = stepNotes.rbegin()->first;
    // Rounds up to whole groups of four: highest step 3 gives 4, step 4 gives 8.
    out.length = std::min (4 * ((highestStep + 4) / 4), steps);
    out.usedSteps = (int) stepNotes.size();

    int lowest = 127, highest = 0;
    double velocitySum = 0.0;
    for (const auto& [s, n] : stepNotes)
    {
        lowest = std::min (lowest, (int) n.note);
        highest = std::max (highest, (int) n.note);
        velocitySum += n.velocity;
    }
    const double meanVelocity = std::max (velocitySum / (double) stepNotes.size(), 1.0);
    const int span = highest - lowest;
    // A range of 13 semitones or more is folded into the octave above the lowest note, and the
    // OCTAVE lane carries the rest: over a lowest 48, pitch 62 folds to 50 with octave 1.
    const auto fold = [&] (int p) { return span >= 13 ? lowest + (p - lowest) % 12 : p; };

    std::vector<int> pitches;
    for (const auto& [s, n] : stepNotes)
        pitches.push_back (fold (n.note));
    std::sort (pitches.begin(), pitches.end());
    pitches.erase (std::unique (pitches.begin(), pitches.end()), pitches.end());
    const int count = (int) pitches.size();

    for (int s = 0; s < steps; ++s)
    {
        out.note[s] = 0.0f;
        out.octave[s] = 0.0f;
        out.velocity[s] = 0.75f;
        out.gate[s] = s < out.length ? 0.0f : 0.5f;
    }

    for (const auto& [s, n] : stepNotes)
    {
        const int p = n.note;
        const int idx = (int) (std::lower_bound (pitches.begin(), pitches.end(), fold (p)) - pitches.begin());

        if (idx == 0)
            out.note[s] = 1.0f;
        else if (count >= 3 && idx == count - 1)
            out.note[s] = 6.0f;
        else
            out.note[s] = (float) (std::min (idx, 4) + 1);

        out.octave[s] = span >= 13 ? (float) std::min ((p - lowest) / 12, 2) : 0.0f;
        // A note at the mean velocity lands on 0.75, so the lane keeps dynamics relative to the
        // clip's own level.
        out.velocity[s] = (float) juce::jlimit (0.05, 1.0, 0.75 * n.velocity / meanVelocity);
        out.gate[s] = (float) juce::jlimit (0.03, 1.0, 0.5 * n.length / stepBeats);
    }
    return true;
}
