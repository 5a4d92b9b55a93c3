/*
 * Turns the held material and the harp lanes into value trees whose properties are mostly compact
 * text, and reads such trees back into a Held. The writers join numbers with separators, and the
 * readers split on the same ones, so a separator or property name changed on one side must change
 * on the other and in the attribute name lists. The readers trust no number: each is clamped,
 * defaulted or cut to a stored limit as it is parsed. An invalid tree leaves the material as it
 * was but resets the harp.
 */
#include "content/StateText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // The leading decimal number of a text; non-finite values ("nan", "inf") read as missing.
    double finiteOr (const juce::String& text, double fallback)
    {
        // Text that holds no number gives 0 here, not the fallback, which is used only for
        // non-finite values.
        const double d = text.getDoubleValue();
        return std::isfinite (d) ? d : fallback;
    }

    // Calls use (piece) for each piece of the text between single separators, empty ones
    // included, in order, until it returns false. One pass over the text's bytes (indexing a
    // UTF-8 string by character walks it from the start each time); the separators are ASCII, so
    // no piece splits a character.
    template <typename Use>
    void forEachPiece (const juce::String& text, char separator, Use&& use)
    {
        const char* p = text.toRawUTF8();
        // An empty text has no pieces at all, while "a|" has two, the second one empty.
        if (*p == 0)
            return;
        for (;;)
        {
            const char* end = std::strchr (p, separator);
            const juce::String piece = juce::String::fromUTF8 (p, (int) (end != nullptr ? end - p : (ptrdiff_t) std::strlen (p)));
            if (! use (piece) || end == nullptr)
                return;
            p = end + 1;
        }
    }

    // The same without making a string of the piece, for pieces that are mostly passed over.
    template <typename Use>
    void forEachRawPiece (const juce::String& text, char separator, Use&& use)
    {
        // The pointers given to use lie inside the text and the piece has no terminating zero, so
        // they must not be kept after the call.
        const char* p = text.toRawUTF8();
        if (*p == 0)
            return;
        for (;;)
        {
            const char* end = std::strchr (p, separator);
            const char* pieceEnd = end != nullptr ? end : p + std::strlen (p);
            if (! use (p, pieceEnd) || end == nullptr)
                return;
            p = end + 1;
        }
    }

    bool readBool (const juce::var& v, bool fallback)
    {
        // Void is what a tree returns for a property it does not hold.
        if (v.isVoid())
            return fallback;
        return (bool) v;
    }
}

std::vector<int> parseNoteList (const juce::String& text, size_t maxNotes)
{
    std::vector<int> notes;
    forEachPiece (text, ' ', [&] (const juce::String& piece)
    {
        // Empty pieces, as from doubled spaces, are skipped; a piece without a number becomes note
        // 0, and "60 200" becomes 60 and 127.
        if (piece.isNotEmpty())
            notes.push_back (juce::jlimit (0, 127, piece.getIntValue()));
        // The limit is checked after a note is added, so maxNotes is expected to be at least 1.
        return notes.size() < maxNotes;
    });
    return notes;
}

juce::String joinInts (const std::vector<int>& ints)
{
    juce::String text;
    for (size_t i = 0; i < ints.size(); ++i)
    {
        if (i > 0)
            text << ' ';
        text << ints[i];
    }
    return text;
}

// Numbers written with four decimals are read at that resolution too, so that a state that was
// restored saves the same text again and restores to the same values.
double toFourDecimals (double d)
{
    return std::round (d * 10000.0) / 10000.0;
}

juce::String fixed4 (double value)
{
    if (! std::isfinite (value))
        value = 0.0;
    // Rounded in integers so the text never depends on the C library's locale.
    const double scaled = std::round (std::abs (value) * 10000.0);
    const auto whole = (juce::int64) (scaled / 10000.0);
    // For 2.05, scaled is 20500, whole is 2 and frac is 500; without the padding to "0500" the
    // text would read as 2.5.
    const auto frac = (juce::int64) (scaled - (double) whole * 10000.0);
    juce::String text;
    // The test on scaled keeps a tiny negative such as -0.00001, which rounds to zero, from being
    // written as "-0.0000".
    if (value < 0.0 && scaled > 0.0)
        text << '-';
    text << juce::String (whole) << '.' << juce::String (frac).paddedLeft ('0', 4);
    return text;
}

juce::ValueTree writeMaterial (const Held& held)
{
    const auto& m = held.material;
    juce::ValueTree tree ("MATERIAL");

    juce::String town;
    // Two separators nest here: spaces between the notes of a chord, '|' between chords, as in "60
    // 64|62 65".
    for (size_t i = 0; i < m.town.size(); ++i)
    {
        if (i > 0)
            town << '|';
        town << joinInts (m.town[i]);
    }
    tree.setProperty ("town", town, nullptr);
    tree.setProperty ("bells", joinInts (m.bells), nullptr);
    tree.setProperty ("townFromClip", held.townFromClip, nullptr);
    tree.setProperty ("clip", held.clip, nullptr);

    for (int r = 0; r < 4; ++r)
    {
        const juce::String letter = juce::String::charToString ((juce::juce_wchar) ('A' + r));
        const auto& card = m.cards[r];
        // Clamped to the 32 steps the reader takes, so the loop stays in that range whatever
        // length the card holds.
        const int length = juce::jlimit (1, 32, (int) card.length);

        juce::String steps;
        bool any = false;
        for (int i = 0; i < length; ++i)
        {
            steps << juce::String::charToString ((juce::juce_wchar) ('0' + juce::jlimit (0, 2, (int) card.step[i])));
            any = any || card.step[i] != 0;
        }
        // A card with no step set is saved as empty text; its length survives in the cardLength
        // property, from which the reader restores the blank steps.
        tree.setProperty ("card" + letter, any ? steps : juce::String(), nullptr);
        tree.setProperty ("cardLength" + letter, (int) card.length, nullptr);

        juce::String notes;
        const auto& clip = m.ringerClips[r];
        for (size_t i = 0; i < clip.notes.size(); ++i)
        {
            const auto& n = clip.notes[i];
            if (i > 0)
                notes << ' ';
            notes << fixed4 (n.start) << ':' << fixed4 (n.length) << ':' << n.note << ':' << n.velocity;
        }
        tree.setProperty ("ringerClip" + letter, notes, nullptr);
        // Stored as a plain number rather than through fixed4, so the beats are not cut to four
        // decimals and the reader does not round them either.
        tree.setProperty ("ringerClipBeats" + letter, std::isfinite (clip.beats) ? clip.beats : 0.0, nullptr);
    }

    tree.setProperty ("myTouch", juce::String (m.myTouch), nullptr);
    return tree;
}

void readMaterial (const juce::ValueTree& tree, Held& held)
{
    // Returning before anything is cleared keeps the current material when there is nothing to
    // read; past this point a missing property empties or defaults its field.
    if (! tree.isValid())
        return;

    auto& m = held.material;

    m.town.clear();
    forEachPiece (tree.getProperty ("town").toString(), '|', [&m] (const juce::String& chord)
    {
        m.town.push_back (parseNoteList (chord, maxStoredChordNotes));
        return m.town.size() < (size_t) maxStoredTownChords;
    });

    m.bells = parseNoteList (tree.getProperty ("bells").toString(), maxStoredBells);
    held.townFromClip = readBool (tree.getProperty ("townFromClip"), false);
    held.clip = tree.getProperty ("clip").toString().substring (0, maxStoredNameLength);

    for (int r = 0; r < 4; ++r)
    {
        const juce::String letter = juce::String::charToString ((juce::juce_wchar) ('A' + r));

        auto& card = m.cards[r];
        // Resetting first gives steps beyond the saved text their default instead of leaving those
        // of the previous card.
        card = Card {};
        const auto whole = tree.getProperty ("card" + letter).toString();
        const auto lengthVar = tree.getProperty ("cardLength" + letter);
        // Without a stored length the text gives it: "1020" makes a card of 4 steps, and an empty
        // text gives 0, which is raised to 1 below.
        const int length = lengthVar.isVoid() ? whole.length() : lengthVar.toString().getIntValue();
        const auto text = whole.substring (0, 32);
        card.length = juce::jlimit (1, 32, length);
        // Steps past the card's length are not saved, so they are not read either.
        for (int i = 0; i < card.length && i < text.length(); ++i)
        {
            const auto c = text[i];
            // Characters below '1' read as 0 and those above '2' as 2, so a step always ends up in
            // 0 to 2.
            card.step[i] = c < '1' ? 0 : (uint8_t) juce::jmin (2, (int) (c - '0'));
        }

        auto& clip = m.ringerClips[r];
        clip.notes.clear();
        forEachRawPiece (tree.getProperty ("ringerClip" + letter).toString(), ' ', [&clip] (const char* b, const char* e)
        {
            // A note needs exactly four fields; any other piece is passed over before strings are
            // made of it and does not count towards the 512 notes.
            if (std::count (b, e, ':') != 3)
                return true;
            juce::StringArray parts;
            parts.addTokens (juce::String::fromUTF8 (b, (int) (e - b)), ":", "");

            ClipNote n;
            // Starts and lengths from outside are kept finite, non-negative and of sane size.
            n.start = juce::jlimit (0.0, maxStoredClipBeats, toFourDecimals (finiteOr (parts[0], 0.0)));
            n.length = toFourDecimals (finiteOr (parts[1], 0.25));
            // Tested after rounding, since 0.00004 becomes 0 and would leave a note without
            // length. With all fields empty, ":::" gives start 0, length 0.25, note 0 and velocity
            // 1.
            n.length = n.length > 0.0 ? juce::jmin (n.length, maxStoredClipBeats) : 0.25;
            n.note = juce::jlimit (0, 127, parts[2].getIntValue());
            n.velocity = juce::jlimit (1, 127, parts[3].getIntValue());
            clip.notes.push_back (n);
            return clip.notes.size() < 512;
        });

        clip.beats = finiteOr (tree.getProperty ("ringerClipBeats" + letter).toString(), 0.0);
    }

    m.myTouch.clear();
    const auto touch = tree.getProperty ("myTouch").toString();
    for (auto p = touch.getCharPointer(); ! p.isEmpty() && m.myTouch.size() < (size_t) maxStoredTouchLetters;)
    {
        const auto c = juce::CharacterFunctions::toUpperCase (p.getAndAdvance());
        // Other characters are dropped without counting towards the limit, so "p-b x" gives "PB".
        if (c == 'P' || c == 'B' || c == 'S')
            m.myTouch.push_back ((char) c);
    }
}

// Must name every property writeMaterial sets: a schema built from this list drops any attribute
// it lacks while parsing, and that value would then read as missing.
std::vector<std::string> materialAttributeNames()
{
    std::vector<std::string> names { "town", "bells", "townFromClip", "clip" };
    for (const auto* letter : { "A", "B", "C", "D" })
        for (const auto* key : { "card", "cardLength", "ringerClip", "ringerClipBeats" })
            names.push_back (std::string (key) + letter);
    names.push_back ("myTouch");
    return names;
}

// The same agreement holds with writeHarp; taking the lane count from kLaneCount keeps both in
// step.
std::vector<std::string> harpAttributeNames()
{
    std::vector<std::string> names;
    for (int k = 0; k < talv::morvatek::kLaneCount; ++k)
        names.push_back ("lane" + std::to_string (k));
    names.push_back ("clip");
    return names;
}

juce::ValueTree writeHarp (const Held& held)
{
    juce::ValueTree tree ("HARP");
    for (int k = 0; k < talv::morvatek::kLaneCount; ++k)
    {
        juce::String text;
        for (int s = 0; s < talv::morvatek::kLaneSteps; ++s)
        {
            if (s > 0)
                text << ' ';
            text << fixed4 (held.lanes.lane[k][s]);
        }
        tree.setProperty ("lane" + juce::String (k), text, nullptr);
    }
    tree.setProperty ("clip", held.harpClip, nullptr);
    return tree;
}

void readHarp (const juce::ValueTree& tree, Held& held)
{
    // Defaults go in before the validity check, so an invalid tree clears the harp and lanes or
    // steps absent from a valid one keep their defaults.
    held.lanes = talv::morvatek::Material();
    held.harpClip.clear();

    if (! tree.isValid())
        return;

    for (int k = 0; k < talv::morvatek::kLaneCount; ++k)
    {
        const auto& range = talv::morvatek::laneRange (k);
        int s = 0;
        forEachPiece (tree.getProperty ("lane" + juce::String (k)).toString(), ' ', [&] (const juce::String& piece)
        {
            // A non-finite value reads as missing: the step keeps its default.
            const double d = piece.getDoubleValue();
            // Rounding comes before clamping, because rounding afterwards could push a value just
            // past the lane's range.
            if (std::isfinite (d))
                held.lanes.lane[k][s] = (float) juce::jlimit ((double) range.min, (double) range.max, toFourDecimals (d));
            // Every piece uses up a step, even a skipped one, so later values keep their
            // positions; stopping at kLaneSteps keeps s inside the lane.
            return ++s < talv::morvatek::kLaneSteps;
        });
    }

    held.harpClip = tree.getProperty ("clip").toString().substring (0, maxStoredNameLength);
}
