#include "engine/MaterialSnapshot.h"

#include <cmath>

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

void compileMaterial (MaterialSnapshot& out, const TowerMaterial& m)
{
    clearSnapshot (out);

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
        if (c == 'P' || c == 'B' || c == 'S')
            out.touch[out.touchCount++] = c;
    }
}
