/*
 * Builds, clears and copies the fixed-size form of the tower material. Compiling starts from a
 * cleared snapshot and then fills it up to each cap, so unused slots hold cleared values; copying
 * moves a finished snapshot into another without touching the heap for its arrays.
 */
#include "engine/MaterialSnapshot.h"

#include <algorithm>
#include <cmath>
#include <iterator>

void clearSnapshot (MaterialSnapshot& s) noexcept
{
    for (auto& chord : s.chords)
        chord = SnapshotChord {};
    s.chordCount = 0;
    s.bells = BellSet {};
    for (auto& card : s.cards)
        card = Card {};
    for (auto& clip : s.clips)
    {
        for (auto& n : clip.notes)
            n = ClipNote {};
        clip.count = 0;
        clip.beats = 0.0;
    }
    for (auto& c : s.touch)
        c = 0;
    s.touchCount = 0;
}

void takeSnapshot (MaterialSnapshot& to, const MaterialSnapshot& from) noexcept
{
    std::copy (std::begin (from.chords), std::end (from.chords), std::begin (to.chords));
    to.chordCount = from.chordCount;
    to.bells = from.bells;
    std::copy (std::begin (from.cards), std::end (from.cards), std::begin (to.cards));
    for (int r = 0; r < 4; ++r)
    {
        const auto& clip = from.clips[r];
        // The clamp keeps the copy inside the 512-note array. Older notes past the count stay in
        // the target, so readers must stop at count.
        const int count = std::clamp ((int) clip.count, 0, 512);
        std::copy (clip.notes, clip.notes + count, to.clips[r].notes);
        to.clips[r].count = clip.count;
        to.clips[r].beats = clip.beats;
    }
    std::copy (std::begin (from.touch), std::end (from.touch), std::begin (to.touch));
    to.touchCount = from.touchCount;
}

void compileMaterial (MaterialSnapshot& out, const TowerMaterial& m)
{
    clearSnapshot (out);

    // An empty chord still takes a slot, with count 0, so later chords keep their positions.
    for (const auto& chord : m.town)
    {
        if (out.chordCount >= 16)
            break;
        auto& slot = out.chords[out.chordCount++];
        for (int note : chord)
        {
            if (slot.count >= 8)
                break;
            slot.note[slot.count++] = note;
        }
    }

    // The minimum is taken in size_t, before the cast, so a huge list cannot overflow int.
    const int bellCount = (int) std::min<size_t> (m.bells.size(), 128);
    if (bellCount > 0)
        uniqueBells (out.bells, m.bells.data(), bellCount);

    for (int r = 0; r < 4; ++r)
    {
        out.cards[r] = m.cards[r];

        const auto& clip = m.ringerClips[r];
        auto& dest = out.clips[r];
        const int n = (int) std::min<size_t> (clip.notes.size(), 512);
        for (int i = 0; i < n; ++i)
            dest.notes[i] = clip.notes[(size_t) i];
        dest.count = n;

        // A clip with notes gets 1 to 4096 beats: 0.5 becomes 4, 5000 becomes 4096.
        if (n == 0)
            dest.beats = 0.0;
        else if (! (clip.beats >= 1.0))   // also catches NaN
            dest.beats = 4.0;
        else
            dest.beats = std::min (clip.beats, 4096.0);
    }

    for (char c : m.myTouch)
    {
        if (out.touchCount >= 64)
            break;
        // Other letters are skipped without using up room: "PxB" gives P, B.
        if (c == 'P' || c == 'B' || c == 'S')
            out.touch[out.touchCount++] = c;
    }
}
