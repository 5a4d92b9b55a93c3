/*
 * Works out chords and bell notes from MIDI note numbers, mostly by reducing them to pitch
 * classes. In one direction a played note becomes chord intervals by stacking scale thirds, and a
 * chord given as pitch classes becomes the stack of bells nearest to the previous one. In the
 * other, two root finders score the pitch classes present, and chordName builds its suffix from
 * the intervals above guessRoot's answer. The functions keep no state, so the caller carries the
 * previous voicing from call to call.
 */
#include "engine/Harmony.h"
#include "processor/ChoiceLists.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
    constexpr const auto& pitchNames = PitchName::names;

    // Pitch class 0..11 of any note, negative ones wrapping upward.
    inline int pitchClass (int note) noexcept
    {
        // The remainder takes the sign of the note: -1 gives -1, which becomes 11.
        const int r = note % 12;
        return r < 0 ? r + 12 : r;
    }

    // Semitone of scale step i above the key: the row's entry i mod 7 plus an octave per 7 steps.
    inline int scaleStep (const int32_t* row, int i) noexcept
    {
        return row[i % 7] + 12 * (i / 7);
    }

    inline void append (ChordIntervals& c, int interval) noexcept
    {
        // Intervals past the twelfth are dropped without notice.
        if (c.count < 12)
            c.interval[c.count++] = interval;
    }

    // Fills present[12] from the notes' pitch classes.
    inline void markPresent (bool* present, const int* notes, int count) noexcept
    {
        for (int p = 0; p < 12; ++p)
            present[p] = false;
        for (int i = 0; i < count; ++i)
            present[pitchClass (notes[i])] = true;
    }
}

void chordForNote (ChordIntervals& out, int note, int key, int scale, float colour, int& rootPc) noexcept
{
    out = ChordIntervals();
    // An infinite colour would otherwise pass each threshold below.
    if (! std::isfinite (colour))
        colour = 0.0f;

    const int32_t* row = chordScales[std::clamp (scale, 0, TowerScaleChoice::count - 1)];
    rootPc = pitchClass (note);
    const int rel = pitchClass (pitchClass (note) - pitchClass (key));

    // The key and its perfect fifth are matched before the row is read, so they count as degrees 0
    // and 4 even in a scale whose own fifth is not 7 semitones. A note that matches nothing keeps
    // -1 and takes the borrowed chord.
    int degree = -1;
    if (rel == 0)
        degree = 0;
    else if (rel == 7)
        degree = 4;
    else
        for (int d : { 1, 2, 3, 5, 6 })
            if (rel == row[d])
                degree = d;

    if (degree < 0)
    {
        // Borrowed chord: major or minor triad, then the flat seventh and the ninth.
        append (out, 0);
        append (out, colour < 0.45f ? 4 : 3);
        append (out, 7);
        if (colour >= 0.62f)
            append (out, 10);
        if (colour >= 0.8f)
            append (out, 14);
        return;
    }

    // Chord notes are every second scale step above the degree, measured from the degree itself.
    // In the row 0 2 4 5 7 9 11, degree 1 has base 2 and gives 3, 7, 10, 14 and 17: a minor
    // seventh chord with ninth and eleventh.
    const int o = degree;
    const int base = scaleStep (row, o);
    const int third = scaleStep (row, o + 2) - base;
    const int fifth = scaleStep (row, o + 4) - base;
    const int seventh = scaleStep (row, o + 6) - base;
    const int ninth = scaleStep (row, o + 8) - base;
    const int eleventh = scaleStep (row, o + 10) - base;

    // This band replaces the third: a whole-tone second below 0.32, otherwise a perfect fourth.
    // Where the scale offers neither at that colour, the triad stays and gains the ninth.
    if (colour >= 0.2f && colour < 0.45f)
    {
        append (out, 0);
        if (colour < 0.32f && ninth == 14)
        {
            append (out, 2);
            append (out, fifth);
        }
        else if (eleventh == 17)
        {
            append (out, 5);
            append (out, fifth);
        }
        else
        {
            append (out, third);
            append (out, fifth);
            append (out, ninth);
        }
        return;
    }

    append (out, 0);
    append (out, third);
    append (out, fifth);

    if (colour >= 0.45f)
    {
        append (out, seventh);
        if (colour >= 0.62f)
            append (out, ninth);
        if (colour >= 0.8f && out.count <= 11)
            append (out, eleventh);
        // The ninth again, an octave lower and beside the root. It comes last, so the intervals
        // are no longer in ascending order here.
        if (colour >= 0.93f && out.count <= 11)
            append (out, ninth - 12);
    }
}

// Builds one stack of chord tones from each chord tone in the two octaves above low, and keeps the
// cheapest: the least movement from the previous voicing or, without one, the lowest stack with
// the root at the bottom.
void voiceBells (BellSet& out, const PitchClassList& chord, int rootPc, int bells, float spread,
                 int low, const BellSet& previousVoicing) noexcept
{
    const BellSet previous = previousVoicing;   // the caller may pass `out` itself
    out = BellSet();

    const int chordCount = std::clamp ((int) chord.count, 0, 12);
    if (chordCount == 0)
        return;

    bool inChord[12] = {};
    for (int i = 0; i < chordCount; ++i)
        inChord[pitchClass (chord.pc[i])] = true;

    const int n = std::clamp (bells, 1, 8);
    const float s = std::isfinite (spread) ? std::clamp (spread, 0.0f, 1.0f) : 0.0f;
    // Half the bells at full spread: 8 bells raise 4 notes, 5 bells raise 2 (2.5 rounds to 2), and
    // 5 bells at spread 0.5 raise 1.
    const int raise = (int) std::nearbyint ((float) n * s * 0.5f);   // halves to even
    const int root = pitchClass (rootPc);
    const int m = std::clamp ((int) previous.count, 0, 8);

    double best = 1e9;

    for (int start = low; start <= low + 23; ++start)
    {
        if (! inChord[pitchClass (start)])
            continue;

        // Collect n chord tones upward from the start (never below note 0, never above 127).
        int collected[8];
        int taken = 0;
        for (int x = std::max (start, 0); x <= 127 && taken < n; ++x)
            if (inChord[pitchClass (x)])
                collected[taken++] = x;

        // Open the voicing: every second note goes up an octave, the first `raise` of them.
        for (int k = 1; k < taken; k += 2)
            if (k / 2 < raise)
                collected[k] += 12;

        // At most eight notes: a plain insertion sort.
        for (int i = 1; i < taken; ++i)
            for (int j = i; j > 0 && collected[j - 1] > collected[j]; --j)
                std::swap (collected[j - 1], collected[j]);
        // A raised note can land on one already there, and the voicing then has fewer bells than
        // asked. Five tones 60 64 67 72 76 with raise 2 become 60 67 76 76 84, which leaves four.
        const int unique = (int) (std::unique (collected, collected + taken) - collected);

        if (unique == 0 || collected[unique - 1] >= 109)
            continue;

        BellSet candidate;
        candidate.count = unique;
        for (int k = 0; k < unique; ++k)
            candidate.note[k] = collected[unique - 1 - k];

        const int lowest = collected[0];
        double cost;
        if (m > 0)
        {
            cost = 0.0;
            // Bells are paired by rank from the top. When the new voicing has more bells than the
            // old one, the extra ones are measured against the old lowest bell.
            for (int k = 0; k < unique; ++k)
                cost += std::abs (candidate.note[k] - previous.note[std::min (k, m - 1)]);
            // A light pull downward: ten semitones of height cost as much as one semitone of
            // movement.
            cost += 0.1 * (double) (lowest - low);
        }
        else
        {
            // The penalty outweighs the distance from low, so another chord tone at the bottom
            // wins only when no stack on the root fits.
            cost = pitchClass (lowest) != root ? 1000.0 : (double) (lowest - low);
        }

        // On equal cost the earlier, lower start stays.
        if (cost < best)
        {
            best = cost;
            out = candidate;
        }
    }
}

void uniqueBells (BellSet& out, const int* notes, int count) noexcept
{
    const int n = (notes == nullptr) ? 0 : std::clamp (count, 0, 128);
    int sorted[129];
    std::copy (notes, notes + n, sorted);   // before `out` is touched: notes may live in it
    out = BellSet();
    std::sort (sorted, sorted + n);
    int unique = (int) (std::unique (sorted, sorted + n) - sorted);

    // A single key rings two bells: the note and its octave.
    if (unique == 1)
    {
        sorted[1] = sorted[0] + 12;
        unique = 2;
    }

    // With more than eight distinct notes the lowest ones fall away: ten keys lose their bottom
    // two.
    const int keep = std::min (unique, 8);
    out.count = keep;
    for (int k = 0; k < keep; ++k)
        out.note[k] = sorted[unique - 1 - k];
}

juce::String noteName (int note)
{
    // Taking the pitch class off first leaves an exact multiple of 12, so the division is right
    // below zero too: -1 gives -12 / 12 - 2 = -3. The wider type keeps the subtraction from
    // overflowing.
    const int64_t octave = ((int64_t) note - pitchClass (note)) / 12 - 2;   // floor division
    return juce::String (pitchNames[pitchClass (note)]) + juce::String (octave);
}

int guessRoot (const int* notes, int count) noexcept
{
    if (notes == nullptr || count <= 0)
        return 0;

    bool present[12];
    markPresent (present, notes, count);

    // Candidates are kept in the order they are met, and the strict comparison below lets the
    // first of equals win. 60 64 67 69 scores C and A at 9 each and gives C; with 69 moved to the
    // front it gives A.
    int order[12] = {};
    int distinct = 0;
    bool seen[12] = {};
    int lowest = notes[0];
    for (int i = 0; i < count; ++i)
    {
        const int p = pitchClass (notes[i]);
        if (! seen[p])
        {
            seen[p] = true;
            order[distinct++] = p;
        }
        lowest = std::min (lowest, notes[i]);
    }
    const int bass = pitchClass (lowest);

    int bestPc = order[0];
    int bestScore = -1;
    for (int i = 0; i < distinct; ++i)
    {
        const int p = order[i];
        int score = 0;
        if (present[(p + 3) % 12] || present[(p + 4) % 12])
            score += 4;
        if (present[(p + 7) % 12])
            score += 4;
        if (present[(p + 10) % 12] || present[(p + 11) % 12])
            score += 1;
        if (p == bass)
            score += 1;
        if (score > bestScore)
        {
            bestScore = score;
            bestPc = p;
        }
    }
    return bestPc;
}

int harpChordRoot (const int* notes, int count) noexcept
{
    if (notes == nullptr || count <= 0)
        return 0;

    bool present[12];
    markPresent (present, notes, count);

    int lowest = 128;
    for (int i = 0; i < count; ++i)
        lowest = std::min (lowest, notes[i]);
    const int bass = pitchClass (lowest);

    int bestPc = 0;
    float bestWeight = -1.0f;
    // Going up by pitch class makes the result independent of the list's order. For 60 64 67 69
    // the bass weight decides: C has 4.75, A has 4.5.
    for (int p = 0; p < 12; ++p)
    {
        if (! present[p])
            continue;
        float weight = 0.0f;
        if (present[(p + 7) % 12])
            weight += 2.0f;
        if (present[(p + 3) % 12] || present[(p + 4) % 12])
            weight += 2.0f;
        if (present[(p + 10) % 12] || present[(p + 11) % 12])
            weight += 0.5f;
        if (p == bass)
            weight += 0.75f;
        if (weight > bestWeight)
        {
            bestWeight = weight;
            bestPc = p;
        }
    }
    return bestPc;
}

juce::String chordName (const std::vector<int>& notes)
{
    if (notes.empty())
        return {};

    const int count = (int) std::min (notes.size(), (size_t) std::numeric_limits<int>::max());
    const int root = guessRoot (notes.data(), count);

    bool present[12];
    markPresent (present, notes.data(), count);
    auto has = [&] (int interval) { return present[(root + interval) % 12]; };

    juce::String name (pitchNames[root]);

    const bool minorThird = has (3), majorThird = has (4);
    // Without a third the suffix falls back to 5 even when no fifth sounds, so a lone C is named
    // C5. With both thirds present the chord counts as major.
    if (! minorThird && ! majorThird)
        name << (has (2) ? "sus2" : has (5) ? "sus4" : "5");
    else if (minorThird && ! majorThird)
        name << ((has (6) && ! has (7)) ? "dim" : "m");

    if (has (10))
        name << "7";
    else if (has (11))
        name << "maj7";

    // A second above a chord without a third has already been named sus2. A C E G B reads as root
    // A, then m, 7 and (9): Am7(9).
    if ((minorThird || majorThird) && has (2))
        name << ((! has (10) && ! has (11)) ? "add9" : "(9)");

    return name;
}
