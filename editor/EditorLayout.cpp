/*
 * Computes the rectangles of the editor's controls from the shared panel and zone rectangles, a
 * few arguments and fixed positions. Each function fills a small struct or returns one rectangle
 * and keeps no state, so calls can come in any order. Within a row most controls are placed from
 * the edge of an earlier one, so changing one width shifts those after it.
 */
#include "editor/EditorLayout.h"

namespace EditorLayout
{
    Header header (int W)
    {
        Header h;
        h.thanksSpot = { 20, 12, W + 8, 32 };
        h.previousKey = { W + 38, 16, 24, 26 };
        h.presetKey = { h.previousKey.getRight() + 26, 14, 160, 30 };
        h.nextKey = { h.presetKey.getRight() + 2, 16, 24, 26 };
        h.saveKey = { h.nextKey.getRight() + 8, 17, 46, 24 };
        // The widths add up from W: with W = 100 SAVE ends at 428, and the three keys start at
        // 454, 524 and 588, 4 units apart.
        const int afterSave = h.saveKey.getRight();
        h.instrumentKeys = { R (afterSave + 26, 17, 66, 24), R (afterSave + 96, 17, 60, 24), R (afterSave + 160, 17, 108, 24) };
        h.viewToggle = { h.instrumentKeys[2].getX(), 44, h.instrumentKeys[2].getWidth(), 15 };
        return h;
    }

    R statusTextBox (bool viewKeyShown, R viewKey)
    {
        if (! viewKeyShown || ! viewKey.getVerticalRange().intersects (statusText.getVerticalRange())
            || viewKey.getX() >= statusText.getRight())
            return statusText;
        // Ends the text 8 units before the key: a key at x = 200 leaves 24 to 192. A key left of
        // 32 gives an empty box, not a negative width.
        return R::leftTopRightBottom (24, statusText.getY(), juce::jmax (24, viewKey.getX() - 8), statusText.getBottom());
    }

    float statusMinimumScale (R box)
    {
        // Shrinks with the box: 0.7 at full width, 0.35 at half. The casts keep the division from
        // truncating to 0.
        return 0.7f * juce::jlimit (0.0f, 1.0f, (float) box.getWidth() / (float) statusText.getWidth());
    }

    CallRow callRow()
    {
        CallRow c;
        c.singleKey = { towerPanel.getRight() - 88, towerPanel.getBottom() - 38, 72, 26 };
        c.bobKey = { c.singleKey.getX() - 72, c.singleKey.getY(), 64, 26 };
        c.touchBox = { towerPanel.getX() + 16, c.singleKey.getY(), 168, 26 };
        c.writeKey = { c.touchBox.getRight() + 8, c.singleKey.getY(), 60, 26 };
        return c;
    }

    Bells bells()
    {
        const auto z = zones[bellsZone];
        Bells b;
        b.inputBox = { 624, 102, 88, 26 };
        b.keyBox = { b.inputBox.getRight() + 8, 102, 56, 26 };
        b.scaleBox = { b.keyBox.getRight() + 8, 102, 128, 26 };
        // The 24 is the 8-unit gap before LATCH plus the 16-unit inset at the zone's right.
        b.latchKey = { b.scaleBox.getRight() + 8, 102, z.getRight() - b.scaleBox.getRight() - 24, 26 };
        for (int i = 0; i < 4; ++i)
            b.knobs[(size_t) i] = { z.getX() + 18 + 64 * i, z.getY() + 78, 52, 52 };
        // TUNING and MPE OUT start where LOW's knob ends (its ticks ran 6 units under them at
        // zone right - 112) and end with LATCH, 16 units inside the zone.
        b.tuningBox = { b.knobs[3].getRight(), z.getY() + 80, z.getRight() - 16 - b.knobs[3].getRight(), 24 };
        b.mpeKey = { b.tuningBox.getX(), b.tuningBox.getBottom() + 8, b.tuningBox.getWidth(), 24 };
        return b;
    }

    Rope rope()
    {
        const auto z = zones[ropeZone];
        Rope r;
        for (int i = 0; i < 4; ++i)
            r.knobs[(size_t) i] = { 624 + 52 * i, z.getY() + 30, 44, 44 };
        // THRU and CALL KEYS end 16 units inside the zone, as the BELLS row does (at 60 and 88
        // units wide they ran 16 units past the zone's frame).
        r.thruKey = { 836, z.getY() + 62, 56, 24 };
        r.callKeysKey = { r.thruKey.getRight() + 8, r.thruKey.getY(), z.getRight() - 16 - (r.thruKey.getRight() + 8), 24 };
        // GAP reaches across to the right edge of CALL KEYS.
        r.gapKey = { 836, z.getY() + 32, r.callKeysKey.getRight() - 836, 24 };
        return r;
    }

    Strip strip (int r)
    {
        const auto z = zones[ringersZone];
        // Rows are 34 units apart; boxes and keys sit 2 units above y0, so row 2 has y0 at zone
        // top + 122 and its keys at + 120.
        const int y0 = z.getY() + 54 + 34 * r, t = y0 - 2;
        Strip s;
        s.onKey = { z.getX() + 16, t, 34, 24 };
        s.methodBox = { z.getX() + 60, t, 100, 24 };
        s.cardBox = { z.getX() + 166, t, 112, 24 };
        s.rateBox = { z.getX() + 284, t, 62, 24 };
        for (int j = 0; j < 8; ++j)
            s.knobs[(size_t) j] = { z.getX() + 352 + 40 * j, y0 - 6, 34, 32 };
        s.strumKnob = s.knobs[5];
        // REVERSE and REKEY lie over the places of knobs 5 to 7, so the two sets overlap if shown
        // together.
        s.reverseKey = { s.knobs[5].getX(), t, 40, 24 };
        s.rekeyKey = { s.knobs[6].getX() + 4, t, 40, 24 };
        // The card's strip ends 16 units inside the zone's right edge.
        s.cardArea = { z.getX() + 678, y0, z.getRight() - 718, 20 };
        // The card area's 718 is 678 + 24 + 16, so its 16-unit inset holds for a zone whose left
        // edge is at 24.
        return s;
    }

    Town town()
    {
        const auto z = zones[townZone];
        Town t;
        // Placed by fixed numbers, so it does not follow the zone when that moves, though the day
        // controls take their x from it.
        t.townKey = { 40, 584, 64, 24 };
        t.dayKey = { t.townKey.getRight() + 8, z.getY() + 16, 50, 24 };
        t.dayLengthBox = { t.dayKey.getRight() + 6, t.dayKey.getY(), 84, 24 };
        t.dayDepthKnob = { t.dayLengthBox.getRight() + 4, z.getY() + 12, 32, 32 };
        t.takeChip = { z.getRight() - 68, z.getY() + 16, 52, 24 };
        t.takeKey = { t.takeChip.getX() - 62, t.takeChip.getY(), 56, 24 };
        t.dayArea = { t.dayDepthKnob.getRight() + 12, z.getY() + 14,
                      t.takeKey.getX() - t.dayDepthKnob.getRight() - 24, z.getHeight() - 28 };
        return t;
    }

    R dock (int chips)
    {
        const int k = juce::jmax (1, chips);
        const int c = juce::jmin (k, 7);
        // Rounds up to whole rows of at most 7 chips: 8 chips give 2 rows, y = 440 and height 176.
        // The bottom stays at 616, so the dock grows upwards; no chips still take one row.
        const int n = (k + c - 1) / c;
        return { 24, 500 - 30 * n, 600, 116 + 30 * n };
    }
}
