/*
 * Computes the fixed rectangles of the harp page, both its module areas and its children. The
 * builder starts from the areas, places some children at literal design coordinates and others
 * relative to an area or to a neighbour already placed, and collects the rows in placing order.
 * That table is built once, on first request, and the lookup by child searches it. The caption
 * helpers work on whatever rectangles the caller passes and don't touch the table.
 */
#include "HarpLayout.h"

namespace talv::morvatek::ui
{
    namespace
    {
        using R = juce::Rectangle<int>;
        using C = HarpChild;

        // A box that starts after `left` (its right edge + gap) at the given y and reaches
        // `limit` minus a margin, or has the given width when no limit is given.
        R after (const R& left, int gap, int y, int w, int h)
        {
            return { left.getRight() + gap, y, w, h };
        }

        // The width is whatever remains between the neighbour and the absolute x `right`. If the
        // neighbour already reaches past that limit, the width becomes 0 rather than negative.
        R afterUpTo (const R& left, int gap, int y, int right, int h)
        {
            const int x = left.getRight() + gap;
            return { x, y, juce::jmax (0, right - x), h };
        }

        // Fills the table front to back. A row's index is its placing order, not its HarpChild
        // value: hold is put fourth, long before its place in the enum.
        struct Builder
        {
            std::array<HarpPlacement, kHarpChildCount> rows {};
            int next = 0;

            // Returns the stored rectangle so that the next child can be placed from it. There is
            // no bounds check, so more than kHarpChildCount calls would write past the array.
            const R& put (C child, R bounds)
            {
                rows[(size_t) next] = { child, bounds };
                return rows[(size_t) next++].bounds;
            }
        };

        std::array<HarpPlacement, kHarpChildCount> buildLayout()
        {
            const auto a = harpAreas();
            Builder b;

            // THE HAND, beside the strings.
            b.put (C::panel, { 24, 64, 572, 244 });
            // The top row chains left to right: mode ends at 742, rate runs from 750 to 828, and
            // hold takes 836 to 960, which is 16 short of the area's right edge.
            const auto mode = b.put (C::mode, { 624, 104, 118, 28 });
            const auto rate = b.put (C::rate, after (mode, 8, mode.getY(), 78, 28));
            b.put (C::hold, afterUpTo (rate, 8, mode.getY(), a.hand.getRight() - 16, 28));

            const C handKnobs[] = { C::octaves, C::gate, C::swing, C::strum };
            for (int i = 0; i < 4; ++i)
                b.put (handKnobs[i], { 626 + 66 * i, a.hand.getY() + 82, 54, 54 });

            // Starts with width 0 because withRight keeps the left edge and sets the width: 960 -
            // 892 = 68. The change box then reuses that size 8 pixels below.
            const R octDirAt { 892, a.hand.getY() + 84, 0, 24 };
            const auto octDir = b.put (C::octDir, octDirAt.withRight (a.hand.getRight() - 16));
            b.put (C::change, octDir.withY (octDir.getBottom() + 8));

            // The knobs start 8 pixels higher than the boxes because they are 16 taller (40
            // against 24), so the whole row shares the centre line y = 242.
            const auto velMode = b.put (C::velMode, { 624, a.hand.getY() + 166, 104, 24 });
            const auto velocity = b.put (C::velocity, after (velMode, 8, a.hand.getY() + 158, 40, 40));
            const auto tempo = b.put (C::tempo, after (velocity, 26, velocity.getY(), 40, 40));
            b.put (C::run, afterUpTo (tempo, 12, velMode.getY(), a.hand.getRight() - 16, 24));

            // The tabs end at y = 338, two pixels above the areas that all sub-pages share at y =
            // 340.
            b.put (C::tabLanes, { 24, 314, 76, 24 });
            b.put (C::tabTimeArc, { 104, 314, 104, 24 });
            b.put (C::tabHandsCanon, { 212, 314, 130, 24 });
            b.put (C::tabMidi, { 346, 314, 76, 24 });

            b.put (C::lanes, a.lanes);

            // TIME + ARC
            b.put (C::rubber, { 46, 384, 56, 56 });
            // From here most places are offsets from the module's area, so they move with it. The
            // rubber knob above uses literals, equal to the area's corner plus 22 and 44, and must
            // be edited by hand if the area moves.
            b.put (C::rubberCycle, { a.time.getX() + 96, a.time.getY() + 58, 100, 24 });
            b.put (C::ratchetShape, { a.time.getX() + 22, a.time.getY() + 128, 48, 48 });
            b.put (C::ratchetFade, { a.time.getX() + 96, a.time.getY() + 128, 48, 48 });
            b.put (C::key, { a.key.getX() + 16, a.key.getY() + 50, 60, 26 });
            b.put (C::scale, { a.key.getX() + 16, a.key.getY() + 90, a.key.getWidth() - 32, 26 });

            const auto arcOn = b.put (C::arcOn, { a.arc.getX() + 16, a.arc.getY() + 40, 60, 26 });
            const auto arcBars = b.put (C::arcBars, after (arcOn, 8, arcOn.getY(), 84, 26));
            const auto arcShape = b.put (C::arcShape, after (arcBars, 8, arcOn.getY(), 90, 26));
            b.put (C::arcDepth, after (arcShape, 18, a.arc.getY() + 32, 44, 44));

            // Four toggles of 88 with gaps of 8 give the step of 96; the last one ends at x = 952,
            // inside the area's right edge at 976.
            const C arcToggles[] = { C::arcOctaves, C::arcVelocity, C::arcGate, C::arcOrnaments };
            for (int i = 0; i < 4; ++i)
                b.put (arcToggles[i], { a.arc.getX() + 16 + 96 * i, a.arc.getBottom() - 38, 88, 24 });

            // HANDS + CANON
            const auto handsOn = b.put (C::handsOn, { 40, 380, 100, 26 });
            // The left edge follows handsOn, while the top and right edge follow the area. With
            // the present numbers that gives x = 148 and a width of 160.
            b.put (C::handsSplit, afterUpTo (handsOn, 8, a.hands.getY() + 40, a.hands.getRight() - 16, 26));
            b.put (C::leftChannel, { a.hands.getX() + 40, a.hands.getY() + 100, 48, 48 });
            b.put (C::leftOctave, { a.hands.getX() + 130, a.hands.getY() + 100, 48, 48 });

            const auto canonOn = b.put (C::canonOn, { a.canon.getX() + 16, a.canon.getY() + 40, 80, 26 });
            const auto delay = b.put (C::canonDelay, after (canonOn, 8, canonOn.getY(), 96, 26));
            const auto interval = b.put (C::canonInterval, after (delay, 8, canonOn.getY(), 140, 26));
            b.put (C::canonInvert, afterUpTo (interval, 8, canonOn.getY(), a.canon.getRight() - 16, 26));
            b.put (C::canonChannel, { a.canon.getX() + 40, a.canon.getY() + 100, 48, 48 });
            b.put (C::canonVelocity, { a.canon.getX() + 130, a.canon.getY() + 100, 48, 48 });

            b.put (C::openSource, { a.open.getX() + 16, a.open.getY() + 40, a.open.getWidth() - 32, 26 });
            // Centres the 48 wide knob in the area: (216 - 32) / 2 - 8 = 84, the same as half the
            // area minus half the knob. The - 8 depends on both the 32 margin and the knob's size.
            b.put (C::openDepth, { a.open.getX() + (a.open.getWidth() - 32) / 2 - 8, a.open.getY() + 100, 48, 48 });

            // MIDI
            const C midiKnobs[] = { C::channelIn, C::channelOut, C::lowKey, C::highKey };
            for (int i = 0; i < 4; ++i)
                b.put (midiKnobs[i], { a.midi.getX() + 30 + 80 * i, a.midi.getY() + 48, 52, 52 });

            const auto thru = b.put (C::thru, { a.midi.getX() + 360, a.midi.getY() + 50, 70, 26 });
            const auto clockOut = b.put (C::clockOut, after (thru, 8, thru.getY(), 104, 26));
            b.put (C::loadClip, after (clockOut, 24, thru.getY(), 140, 26));

            // PERFORM
            b.put (C::padFreeze, { 40, 582, 80, 30 });
            b.put (C::freezeLength, { 122, a.perform.getY() + 16, 34, 34 });

            const C pads[] = { C::padOctUp, C::padOctDown, C::padHalf, C::padDouble,
                               C::padReverse, C::padFill, C::padRest };
            for (int i = 0; i < 7; ++i)
                b.put (pads[i], { 164 + 86 * i, a.perform.getY() + 20, 80, 30 });

            // The chip is anchored to the area's right edge and placed first, because take is
            // measured back from it: 908 - 62 = 846, which leaves a gap of 6 between the two.
            const auto chip = b.put (C::takeChip, { a.perform.getRight() - 68, a.perform.getY() + 23, 52, 24 });
            b.put (C::take, { chip.getX() - 62, chip.getY(), 56, 24 });

            // A new HarpChild needs a put above, or this fires in debug builds. It compares the
            // count alone, so one child put twice in place of another would pass.
            jassert (b.next == kHarpChildCount);
            return b.rows;
        }
    }

    HarpAreas harpAreas()
    {
        // The areas of one sub-page split the 952 wide lanes area into columns with gaps of 8:
        // time ends at 324, key runs from 332 to 552, arc from 560 to 976. Areas of different
        // sub-pages overlap on purpose, since one sub-page shows at a time.
        HarpAreas a;
        a.hand = { 608, 64, 368, 244 };
        a.lanes = { 24, 340, 952, 214 };
        a.time = { 24, 340, 300, 214 };
        a.key = { 332, 340, 220, 214 };
        a.arc = { 560, 340, 416, 214 };
        a.hands = { 24, 340, 300, 214 };
        a.canon = { 332, 340, 420, 214 };
        a.open = { 760, 340, 216, 214 };
        a.midi = a.lanes;
        a.perform = { 24, 562, 952, 62 };
        return a;
    }

    const std::array<HarpPlacement, kHarpChildCount>& harpLayout()
    {
        // A function-local static: built on the first call and kept until the program ends, so
        // references to it stay valid.
        static const auto layout = buildLayout();
        return layout;
    }

    juce::Rectangle<int> harpBounds (HarpChild child)
    {
        // Searches by child because the rows are not in enum order. A value with no row, such as
        // count, gives an empty rectangle.
        for (const auto& row : harpLayout())
            if (row.child == child)
                return row.bounds;

        return {};
    }

    juce::Rectangle<int> harpCaptionBox (juce::Rectangle<int> control)
    {
        // Adding 18 on each side keeps the centre and leaves room for text wider than the knob. A
        // control at { 46, 384, 56, 56 } gets the box { 28, 441, 92, 12 }.
        return { control.getX() - 18, control.getBottom() + 1, control.getWidth() + 36, 12 };
    }

    bool harpCaptionShown (juce::Rectangle<int> control, const std::vector<juce::Rectangle<int>>& covers)
    {
        // A single cover must contain the whole control. Partial overlap keeps the caption, as do
        // two covers that hide it only together, and an empty list always shows it.
        for (const auto& cover : covers)
            if (cover.contains (control))
                return false;
        return true;
    }
}
