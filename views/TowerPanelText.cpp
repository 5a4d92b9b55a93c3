/*
 * Builds the tower panel's words from a copy of the display block and decides when its second line
 * is accented. Both text lines clamp the selected ringer first, return nothing for a block not yet
 * written, and then append their parts in a fixed order. CallFlash is the only state here: update
 * records when the call count changed, and accented measures from that moment, so update should
 * run first for a new copy. sameTowerPanel compares the block's fields directly instead of the
 * words made from them.
 */
#include "views/TowerPanelText.h"

#include "engine/Harmony.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace talv::oska::ui
{
    juce::String towerPanelTitle()
    {
        return "01  THE TOWER";
    }

    juce::String towerPanelHint()
    {
        return "HOLD A CHORD, OR PRESS PLAY FOR THE TOWN\n"
               "DROP A MIDI CLIP ANYWHERE TO USE IT AS TOWN, BELLS OR A CARD";
    }

    juce::String towerMethodName (int method)
    {
        static const char* const names[] = { "ROUNDS", "HUNT", "BOB", "GRANDSIRE", "ADD",
                                             "SHED", "MIRROR", "FIRE", "CLIP" };
        // Checked before indexing, since the method number comes straight from the block; 8 is the
        // last of the nine names.
        if (method < 0 || method > 8)
            return {};
        return names[method];
    }

    juce::String ringerLetter (int ringer)
    {
        return juce::String::charToString ((juce::juce_wchar) ('A' + ringer));
    }

    juce::String dayPhaseWord (float dayPosition)
    {
        // The limits are tested in rising order and each belongs to the next word, so exactly 0.2
        // is MORNING. A negative position would read DAWN; towerSecondLine leaves the day out in
        // that case.
        if (dayPosition < 0.2f)  return "DAWN";
        if (dayPosition < 0.5f)  return "MORNING";
        if (dayPosition < 0.78f) return "NOON";
        if (dayPosition < 0.95f) return "DUSK";
        return "NIGHT";
    }

    juce::String bellSourceWord (int bellSource)
    {
        switch (bellSource)
        {
            case 1:  return "KEYS";
            case 2:  return "CLIP BELLS";
            case 3:  return "TOWN";
            case 4:  return "HOME (THE END OF THE DAY)";
            default: return {};
        }
    }

    int shownBellCount (const TowerDisplay& display) noexcept
    {
        return std::clamp ((int) display.bellCount, 0, 8);
    }

    int shownRinger (int selected) noexcept
    {
        return std::clamp (selected, 0, 3);
    }

    juce::String towerStatusLine (const TowerDisplay& display, int selected)
    {
        const int r = shownRinger (selected);
        const auto& ringer = display.ringers[r];
        const auto letter = ringerLetter (r);
        const auto method = towerMethodName (ringer.method);
        if (display.written == 0)
            return {};

        juce::String text;
        // The order of these cases decides which message wins. An off ringer says so even when its
        // method is 8, a clip ringer does not report waiting for the day, and the round and way
        // home appear only for an awake ringer with bells to ring.
        if (ringer.on == 0)
            text = "RINGER " + letter + " IS OFF (IT KEEPS ITS SETTINGS)";
        else if (ringer.method == 8)
            text = "CLIP   RINGER " + letter + " PLAYS ITS CLIP THROUGH ITS CARD";
        else if (ringer.awake == 0)
            text = method + "   WAITING FOR THE DAY TO RISE";
        else if (shownBellCount (display) == 0)
            text = method;
        else
        {
            text = method + "   ROUND " + juce::String (ringer.changes);
            // Zero rows to home means the ringer is there now, and a negative count means its
            // present course does not lead back. A hunt at round 12 with 4 rows left reads "HUNT
            // ROUND 12   HOME IN 4".
            if (ringer.rowsToHome == 0)
                text << "   HOME";
            else if (ringer.rowsToHome < 0)
                text << "   OFF THE COURSE: CALL TO COME HOME";
            else
                text << "   HOME IN " << juce::String (ringer.rowsToHome);
        }

        // Added after whichever message was chosen, except for an off ringer.
        if (ringer.cover == 1 && ringer.on != 0)
            text << "   (THE TENOR COVERS)";
        return text;
    }

    juce::String towerSecondLine (const TowerDisplay& display, int selected)
    {
        const auto& ringer = display.ringers[shownRinger (selected)];
        if (display.written == 0)
            return {};

        // A waiting call replaces the whole line, so source, bar, touch and day are hidden until
        // it clears. Any nonzero value other than 1 reads as SINGLE.
        if (ringer.pendingCall != 0)
            return juce::String (ringer.pendingCall == 1 ? "BOB" : "SINGLE") + "   WAITING FOR THE LEAD END";

        juce::String text;
        if (display.bellSource == 0)
            text = "SILENT";
        else
        {
            const int n = shownBellCount (display);
            // The clamped count keeps this range within the first eight bells, whatever the
            // block's own count says.
            const std::vector<int> notes (display.bell, display.bell + n);
            text = bellSourceWord (display.bellSource) + "   " + chordName (notes);
        }

        // The bar is counted from 0 and shown from 1, and a negative one is left out. It is
        // widened before adding 1 so that the largest 32-bit value cannot overflow.
        if (display.townChord >= 0)
            text << "   BAR " << juce::String ((int64_t) display.townChord + 1);

        if (ringer.touchLength > 0)
        {
            const int64_t length = ringer.touchLength;
            // Wraps the index into the touch, negative values included: with a length of 8, index
            // 10 shows 3 / 8 and index -1 shows 8 / 8. The length test above keeps the remainder
            // from dividing by zero.
            const int64_t position = ((ringer.touchIndex % length) + length) % length;
            text << "   TOUCH " << juce::String (position + 1) << " / " << juce::String (length);
        }

        if (display.dayPosition >= 0.0f)
            text << "   " << dayPhaseWord (display.dayPosition) << " "
                 << juce::String ((int64_t) display.dayBar + 1) << " / " << juce::String (display.dayLength);

        return text;
    }

    void CallFlash::update (int32_t callsTaken, uint32_t now) noexcept
    {
        // Tests for a different count rather than a larger one, so a count that starts again from
        // a lower number also flashes.
        if (callsTaken != lastCalls)
        {
            lastCalls = callsTaken;
            flashAt = now;
        }
    }

    bool CallFlash::accented (const TowerDisplay& display, int selected, uint32_t now) const noexcept
    {
        // Unsigned subtraction gives the right age across the counter's wrap: a flash begun 100 ms
        // before the wrap and checked 50 ms after it is 150 ms old and still lit. At exactly 400
        // ms it is over.
        return display.ringers[shownRinger (selected)].pendingCall != 0
            || (uint32_t) (now - flashAt) < flashMilliseconds;
    }

    // A stricter test than towerPanelChanges: it compares the shown ringer's whole ring of rows,
    // including slots that may be out of view, so false does not prove that anything drawn
    // differs. The accent's timing is not covered, because it depends on the clock as well as the
    // block.
    bool sameTowerPanel (const TowerDisplay& a, const TowerDisplay& b, int selected) noexcept
    {
        auto sameRinger = [] (const RingerDisplay& x, const RingerDisplay& y)
        {
            return x.on == y.on && x.awake == y.awake && x.method == y.method && x.place == y.place
                && x.rowLength == y.rowLength && x.changes == y.changes && x.rowsToHome == y.rowsToHome
                && x.leadLength == y.leadLength && x.home == y.home && x.cover == y.cover
                && x.pendingCall == y.pendingCall && x.rowCount == y.rowCount && x.cardStep == y.cardStep
                && x.currentBell == y.currentBell && x.touchIndex == y.touchIndex
                && x.touchLength == y.touchLength
                && std::equal (std::begin (x.rowLengths), std::end (x.rowLengths), std::begin (y.rowLengths))
                && std::memcmp (x.rows, y.rows, sizeof (x.rows)) == 0;
        };

        // The call count has no words of its own but is compared because a change in it starts the
        // flash.
        if (a.bellCount != b.bellCount || a.townChord != b.townChord || a.bellSource != b.bellSource
            || a.dayPosition != b.dayPosition || a.dayLight != b.dayLight || a.dayBar != b.dayBar
            || a.dayLength != b.dayLength || a.callsTaken != b.callsTaken || a.written != b.written
            || ! std::equal (std::begin (a.bell), std::end (a.bell), std::begin (b.bell)))
            return false;

        for (int r = 0; r < 4; ++r)
            if (a.ringers[r].on != b.ringers[r].on)
                return false;
        const int shown = shownRinger (selected);
        return sameRinger (a.ringers[shown], b.ringers[shown]);
    }
}
