#include "engine/TowerEngine.h"
#include "engine/ParamValues.h"

#include <algorithm>
#include <cmath>

// The tower's bells of this block: from the keys held (or latched), the clip bells, or the
// town's chord of the bar.

namespace
{
    int clampInt (int v, int lo, int hi) noexcept { return v < lo ? lo : (v > hi ? hi : v); }

    int pitchClass (int note) noexcept { return ((note % 12) + 12) % 12; }

    // One key rings the partials of a tuned bell: hum, prime, minor third, fifth, nominal,
    // twelfth, double octave and tenth, as many as BELLS asks for.
    void bellPartials (BellSet& out, int last, int bellsWanted) noexcept
    {
        out = BellSet();
        auto add = [&out] (int note)
        {
            if (note >= 0 && note <= 127 && out.count < 8)
                out.note[out.count++] = note;
        };
        add (last);
        add (last + 3);
        add (last + 7);
        if (bellsWanted >= 4) add (last + 12);
        if (bellsWanted >= 5) add (last - 12);
        if (bellsWanted >= 6) add (last + 19);
        if (bellsWanted >= 7) add (last + 24);
        if (bellsWanted >= 8) add (last + 15);
        std::sort (out.note, out.note + out.count, [] (int a, int b) { return a > b; });
    }

    bool sameBells (const BellSet& a, const BellSet& b) noexcept
    {
        if (a.count != b.count)
            return false;
        for (int i = 0; i < a.count; ++i)
            if (a.note[i] != b.note[i])
                return false;
        return true;
    }
}

void TowerEngine::chooseBells() noexcept
{
    const int32_t* keys = keysHeld ? heldKeys : latchedKeys;
    const int n = keysHeld ? heldCount : latchedCount;

    const int key = paramInt (values, TowerIndex::key, 0, 11);
    const int scale = paramInt (values, TowerIndex::scale, 0, TowerScaleChoice::count - 1);
    const int bellsWanted = paramInt (values, TowerIndex::bells, 3, 8);
    const float spread = values[TowerIndex::spread];
    const int low = paramInt (values, TowerIndex::low, 0, 127);

    // The chord's pitch classes on the bells, moving as little as possible from the last ones.
    auto voice = [&] (BellSet& voiced, const ChordIntervals& chord, int root)
    {
        PitchClassList pcs;
        for (int i = 0; i < chord.count && pcs.count < 12; ++i)
            pcs.pc[pcs.count++] = pitchClass (root + chord.interval[i]);
        voiceBells (voiced, pcs, root, bellsWanted, spread, low, previousVoicing);
    };

    BellSet result;
    int source = 0;
    townChord = -1;

    if (n > 0)
    {
        source = 1;
        const int last = keys[n - 1];
        const int input = paramInt (values, TowerIndex::input, 0, 2);
        if (input == 2)
        {
            bellPartials (result, last, bellsWanted);
        }
        else if (input == 1)
        {
            ChordIntervals chord;
            int root = 0;
            chordForNote (chord, last, key, scale, values[TowerIndex::colour], root);
            voice (result, chord, root);
        }
        else
        {
            uniqueBells (result, keys, n);
        }
    }
    else if (liveMaterial.bells.count > 0)
    {
        source = 2;
        result = liveMaterial.bells;
    }
    else if (clockRuns && paramOn (values, TowerIndex::townOn) && liveMaterial.chordCount > 0)
    {
        const int chords = std::min (16, (int) liveMaterial.chordCount);
        const double bar = std::floor (blockStart / (double) numerator);
        townChord = (int) std::fmod (std::fmod (bar, (double) chords) + chords, (double) chords);
        townChord = clampInt (townChord, 0, chords - 1);

        if (dayActive && lastBarOfDay)
        {
            // The last bar of the day rings the key's own chord, without colour.
            ChordIntervals chord;
            int root = 0;
            chordForNote (chord, key + 48, key, scale, 0.0f, root);
            voice (result, chord, root);
            source = 4;
        }
        else
        {
            const auto& chord = liveMaterial.chords[townChord];
            const int count = clampInt (chord.count, 0, 8);
            if (count > 0)
            {
                PitchClassList pcs;
                for (int i = 0; i < count; ++i)
                {
                    const int pc = pitchClass (chord.note[i]);
                    bool seen = false;
                    for (int j = 0; j < pcs.count && ! seen; ++j)
                        seen = pcs.pc[j] == pc;
                    if (! seen && pcs.count < 12)
                        pcs.pc[pcs.count++] = pc;
                }
                const int root = guessRoot (chord.note, count);
                voiceBells (result, pcs, root, bellsWanted, spread, low, previousVoicing);
                source = 3;
            }
        }
    }

    bellSource = source;
    if (sameBells (result, bells))
        return;

    bells = result;
    if (bells.count == 0)
        return;

    previousVoicing = bells;
    justRoot = guessRoot (bells.note, bells.count);

    // A new number of bells (or a new METHOD) starts every ringer's method again; new
    // pitches alone keep each ringer where it is.
    for (int r = 0; r < 4; ++r)
    {
        const int method = ringerInt (r, TowerIndex::rMethod, 0, 8);
        if (ringers[r].stepper.bellCount != bells.count || ringers[r].stepper.method != method)
            restartRinger (r, bells.count, method);
    }
}
