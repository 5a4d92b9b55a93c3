/*
 * Works out row by row the order in which a ringer sounds its bells, and how many rows remain
 * until the starting row comes back. A step first settles which pending call applies to it, then
 * makes the new row, either by crossing neighbours in place or by changing a few flags and
 * building the row again from them. The look-ahead runs the same rules on copies, so the live
 * state moves one row per step. A touch feeds its letters in as calls just before a step. A
 * stepper must be restarted before use, since with bellCount 0 a step yields an empty row.
 */
#include "engine/RowStepper.h"

#include "processor/ParameterTables.h"

// A new field that steers later rows also belongs in sameState, or the look-aheads may take two
// different states for a loop.
static_assert (sizeof (RowStepper) == 96, "the stepper is copied for every look-ahead step");

namespace
{
    int clampInt (int v, int lo, int hi) noexcept { return v < lo ? lo : (v > hi ? hi : v); }

    // a mod m in 0 .. m - 1 for m > 0, also for negative a.
    int positiveMod (int64_t a, int m) noexcept
    {
        const int64_t r = a % m;
        return (int) (r < 0 ? r + m : r);
    }

    bool changesInPlace (int type) noexcept
    {
        return type == RowStepper::methodHunt || type == RowStepper::methodBob
            || type == RowStepper::methodGrandsire;
    }

    // The first two bells of a row exchanged.
    int swapped (int bell) noexcept { return bell == 0 ? 1 : (bell == 1 ? 0 : bell); }

    // Bit p stands for position p, counted from 0, and a set bit means the bell there stays where
    // it is for this change.
    constexpr uint32_t place (int p) noexcept { return 1u << p; }

    // Rows until home by the plain course: 0 when home, -1 when not within the limit.
    // The states run through a fixed cycle, so meeting the start again means never.
    int32_t plainRowsToHome (const RowStepper& stepper) noexcept
    {
        if (stepper.isHome())
            return 0;

        RowStepper copy = stepper;
        // Waiting calls are dropped, because this count is for the course without them.
        copy.call = 0;
        copy.heldCall = 0;
        const RowStepper start = copy;

        for (int32_t k = 1; k <= RowStepper::maxLookAhead; ++k)
        {
            copy.nextChange (RowStepper::plainCall);
            if (copy.isHome())
                return k;
            // FIRE with an offset of 1 ends here at k = 1: a plain change leaves the offset alone,
            // so home is never reached.
            if (copy.sameState (start))
                return -1;
        }
        return -1;
    }

    // At a call point with nothing pending, the touch gives its next letter.
    void readTouch (RowStepper& stepper, int32_t& touchIndex, const TouchSpan& span) noexcept
    {
        // A call already waiting goes first. The touch then keeps its letter for the next call
        // point instead of losing it.
        if (span.count <= 0 || stepper.call != RowStepper::plainCall || ! stepper.isCallPoint())
            return;

        // The index may come from a longer touch, so it is brought into range first: 9 with 4
        // letters reads letter 1.
        const int index = positiveMod (touchIndex, span.count);
        const char letter = span.letters[index];
        // The letter is used up even when it is plain or the method refuses the call.
        touchIndex = (index + 1) % span.count;

        if (letter == 'B')
            stepper.takeCall (RowStepper::bobCall);
        else if (letter == 'S')
            stepper.takeCall (RowStepper::singleCall);
    }

    // Rows until home with the touch's letters and any waiting call included, or -1 when home is
    // not found. The loop reads a letter and then advances, the same order as stepWithTouch, so
    // the count matches what will be rung.
    int32_t touchRowsToHome (const RowStepper& stepper, int32_t touchIndex, const TouchSpan& span) noexcept
    {
        if (stepper.isHome())
            return 0;

        RowStepper copy = stepper;
        int32_t index = touchIndex;

        // A touch need not lead back to where it started: FIRE's offset stops at its limit, so
        // the rows can run into a loop that leaves the start behind. The copy is compared with
        // a mark that moves on after 1, 2, 4, 8 ... rows; meeting the mark again means a loop
        // without home, found within a few lengths of the loop instead of 4096 rows.
        RowStepper mark = copy;
        int32_t markIndex = index;
        int32_t markSpan = 1, sinceMark = 0;

        for (int32_t k = 1; k <= RowStepper::maxLookAhead; ++k)
        {
            readTouch (copy, index, span);
            copy.advance();
            if (copy.isHome())
                return k;
            // The letter index must match too: the same row with another letter to come can go on
            // differently.
            if (index == markIndex && copy.sameState (mark))
                return -1;
            // The mark moves to rows 1, 3, 7, 15 and so on, so in time it lies inside the loop
            // with a span at least as long as the loop.
            if (++sinceMark == markSpan)
            {
                mark = copy;
                markIndex = index;
                markSpan *= 2;
                sinceMark = 0;
            }
        }
        return -1;
    }
}

void RowStepper::restart (int count, int newMethod) noexcept
{
    const int n = clampInt (count, 1, 8);
    bellCount = n;
    // The requested method is kept even when another type is rung. The engine compares it with the
    // parameter, so storing the fallback here would restart the ringer again and again.
    method = newMethod;
    type = clampInt (newMethod, methodRounds, methodClip);
    working = n;
    cover = false;

    if (type == methodGrandsire)
    {
        // Grandsire needs 5 or 7 working bells: on an even number the tenor covers;
        // with fewer than 5 working bells the ringer rings Plain Bob instead.
        if (n % 2 == 0)
        {
            working = n - 1;
            cover = true;
        }
        // Four bells arrive here as 3 working and a cover. Both are undone, so Plain Bob runs on
        // all four.
        if (working < 5)
        {
            type = methodBob;
            working = n;
            cover = false;
        }
    }

    leadLength = changesInPlace (type) ? 2 * working : 1;
    leadPos = 0;
    call = 0;
    heldCall = 0;
    changes = 0;
    rowsToHome = 0;
    rotation = 0;
    fireOffset = 0;
    swap = false;
    mirror = false;
    shrinking = (type == methodShed);
    size = (type == methodShed) ? n : 1;

    if (changesInPlace (type))
    {
        for (int i = 0; i < 8; ++i)
            row[i] = i;
        rowLength = n;
    }
    else
    {
        buildRow();
    }
}

void RowStepper::buildRow() noexcept
{
    const int n = bellCount;
    if (n < 1)
    {
        for (auto& b : row)
            b = 0;
        rowLength = 0;
        return;
    }

    int length = n;
    bool mirrored = false;

    if (type == methodAdd || type == methodShed)
        length = size <= 0 ? 1 : (size < n ? size : n);
    else if (type == methodMirror && mirror && n >= 3)
    {
        // The row backwards without its first and last bell.
        length = n - 2;
        mirrored = true;
    }

    for (int i = 0; i < 8; ++i)
    {
        if (i >= length)
        {
            // Unused places are cleared because sameState compares all eight entries.
            row[i] = 0;
            continue;
        }
        // With 5 bells and no rotation the forward row is 0 1 2 3 4 and the mirrored one 3 2 1, so
        // the end bells are not struck twice in a row at the turns.
        int b = mirrored ? positiveMod ((int64_t) rotation + n - 2 - i, n)
                         : positiveMod ((int64_t) rotation + i, n);
        // This exchanges bells 0 and 1 wherever the rotation has put them, not the first two
        // positions: 1 2 3 0 becomes 0 2 3 1.
        if (swap && n > 1)
            b = swapped (b);
        row[i] = b;
    }
    rowLength = length;
}

void RowStepper::nextChange (int c) noexcept
{
    const int n = bellCount;
    if (n < 1 || leadLength < 1)
    {
        rowLength = 0;
        return;
    }

    auto rotate = [this, n] { rotation = (rotation + 1) % n; };

    if (changesInPlace (type))
    {
        const int w = clampInt (working, 1, 8);
        const int last = leadLength - 1;
        const bool odd = (w % 2) != 0;

        // A call counts only at the lead end (GRANDSIRE: over the last two rows).
        if (type == methodGrandsire ? leadPos < leadLength - 2 : leadPos != last)
            c = plainCall;

        uint32_t places = 0;
        if (type == methodGrandsire)
        {
            // The number of working bells is odd here, so a single held place leaves the others to
            // pair up. With 5 bells, holding position 2 turns 0 1 2 3 4 into 1 0 2 4 3.
            if (leadPos == 0)
                places = place (2);
            else if (leadPos == leadLength - 2 && c != plainCall)
                places = place (2);
            else if (leadPos == last && c == singleCall)
                places = place (0) | place (1) | place (2);
            else
                places = (leadPos % 2 != 0) ? place (0) : place (w - 1);
        }
        else if (type == methodBob && leadPos == last)
        {
            // With an odd count the last place is held as well, since otherwise one bell would
            // have no partner. On 4 bells a bob crosses just the middle pair, and a single holds
            // all four places, so the row repeats.
            if (c == bobCall && w >= 4)
                places = place (0) | place (3) | (odd ? place (w - 1) : 0u);
            else if (c == singleCall && w >= 4)
                places = odd ? (place (0) | place (1) | place (2))
                             : (place (0) | place (1) | place (2) | place (3));
            else
                places = place (0) | place (1) | (odd ? place (w - 1) : 0u);
        }
        else if (odd)
        {
            places = (leadPos % 2 == 0) ? place (w - 1) : place (0);
        }
        else
        {
            // Even counts alternate between crossing every pair and holding both ends: 0 1 2 3
            // becomes 1 0 3 2, then 1 3 0 2.
            places = (leadPos % 2 == 0) ? 0u : (place (0) | place (w - 1));
        }

        // Every pair of neighbouring positions that both move crosses; a covering bell
        // beyond the working bells never moves.
        int p = 0;
        while (p < w)
        {
            if ((places & place (p)) == 0 && p + 1 < w && (places & place (p + 1)) == 0)
            {
                const int t = row[p];
                row[p] = row[p + 1];
                row[p + 1] = t;
                p += 2;
            }
            else
            {
                p += 1;
            }
        }

        leadPos = (leadPos + 1) % leadLength;
        rowLength = n;
        return;
    }

    switch (type)
    {
        case methodAdd:
        case methodShed:
            // A single turns the direction before the size moves, so this row already goes the new
            // way.
            if (c == singleCall)
                shrinking = ! shrinking;
            else if (c == bobCall)
                rotate();
            size += shrinking ? -1 : 1;
            // The size wraps at both ends: with 4 bells ADD runs 1 2 3 4 1 and SHED 4 3 2 1 4.
            if (size > n)
                size = 1;
            else if (size <= 0)
                size = n;
            break;

        case methodMirror:
            if (c == singleCall)
                swap = ! swap;
            else if (c == bobCall)
                rotate();
            mirror = ! mirror;
            break;

        case methodFire:
            if (c == bobCall && fireOffset < n)
                ++fireOffset;
            else if (c == singleCall && fireOffset > -n)
                --fireOffset;
            break;

        default: // ROUNDS, CLIP
            if (c == singleCall)
                swap = ! swap;
            else if (c == bobCall)
                rotate();
            break;
    }
    buildRow();
}

void RowStepper::advance() noexcept
{
    int used = plainCall;
    if (type == methodGrandsire)
    {
        // The call is fixed two rows before the lead ends and governs both of them. One that
        // arrives during the last row waits for the next lead.
        if (leadPos == leadLength - 2)
        {
            heldCall = call;
            call = plainCall;
        }
        if (leadPos >= leadLength - 2)
            used = heldCall;
    }
    else if (type == methodHunt || type == methodBob)
    {
        // The call waits for the lead end.
        if (leadPos == leadLength - 1)
        {
            used = call;
            call = plainCall;
        }
    }
    else
    {
        used = call;
        call = plainCall;
    }

    nextChange (used);
    // leadPos is already the new one here, so the held call ends as the next lead begins.
    if (leadPos == 0)
        heldCall = plainCall;

    // Wraps instead of overflowing; the parity (handstroke, backstroke) is kept.
    changes = (int32_t) ((uint32_t) changes + 1u);
}

void RowStepper::stepRow() noexcept
{
    // The look-ahead starts from the row just reached, so rowsToHome is 0 when that row is home.
    // It can walk up to maxLookAhead rows in each step.
    advance();
    rowsToHome = plainRowsToHome (*this);
}

bool RowStepper::isHome() const noexcept
{
    switch (type)
    {
        case methodHunt:
        case methodBob:
        case methodGrandsire:
            // The starting order in the middle of a lead does not count, because the changes that
            // follow would differ from those at the start.
            if (leadPos != 0)
                return false;
            for (int i = 0; i < bellCount && i < 8; ++i)
                if (row[i] != i)
                    return false;
            return true;

        case methodAdd:
            return size == 1 && ! shrinking && rotation == 0 && ! swap;

        case methodShed:
            return size == bellCount && shrinking && rotation == 0 && ! swap;

        case methodMirror:
            return ! mirror && rotation == 0 && ! swap;

        case methodFire:
            return fireOffset == 0;

        default: // ROUNDS, CLIP
            return rotation == 0 && ! swap;
    }
}

bool RowStepper::canTakeCall() const noexcept
{
    if (type == methodHunt)
        return false;
    // With 3 or fewer working bells nextChange has no bob or single of its own and would ring the
    // plain lead end.
    if (type == methodBob)
        return working > 3;
    return bellCount > 1;
}

void RowStepper::takeCall (int c) noexcept
{
    // A plain call is not accepted, so a waiting call can be replaced but not withdrawn here.
    if (c >= bobCall && c <= singleCall && canTakeCall())
        call = c;
}

bool RowStepper::isCallPoint() const noexcept
{
    // These positions must agree with where advance picks up the call, so that a letter works in
    // the lead in which it was read.
    switch (type)
    {
        case methodHunt:      return false;
        case methodBob:       return leadPos == leadLength - 1;
        case methodGrandsire: return leadPos == leadLength - 2;
        default:              return true;
    }
}

bool RowStepper::sameState (const RowStepper& o) const noexcept
{
    for (int i = 0; i < 8; ++i)
        if (row[i] != o.row[i])
            return false;

    // The count of changes is left out because it grows with every row and would hide each loop.
    return bellCount == o.bellCount && working == o.working && method == o.method
        && type == o.type && cover == o.cover && rowLength == o.rowLength
        && leadPos == o.leadPos && leadLength == o.leadLength && call == o.call
        && heldCall == o.heldCall && rotation == o.rotation && size == o.size
        && fireOffset == o.fireOffset && swap == o.swap && mirror == o.mirror
        && shrinking == o.shrinking;
}

TouchSpan touchSpan (int touch, const char* ownTouch, int32_t ownTouchCount) noexcept
{
    TouchSpan span;
    if (touch <= TouchChoice::off)
        return span;

    if (touch >= TouchChoice::mine)
    {
        if (ownTouch != nullptr && ownTouchCount > 0)
        {
            // The span points into the caller's letters without copying them, so they must stay
            // valid while it is in use.
            span.letters = ownTouch;
            span.count = ownTouchCount;
        }
        return span;
    }

    const char* letters = TouchChoice::letters[touch];
    if (letters == nullptr)
        return span;

    int32_t count = 0;
    // The length stops at 64 letters even if no terminator is met.
    while (count < 64 && letters[count] != 0)
        ++count;
    span.letters = letters;
    span.count = count;
    return span;
}

void stepWithTouch (RowStepper& stepper, int32_t& touchIndex, int32_t& rowsToHomeWithTouch,
                    int touch, const char* ownTouch, int32_t ownTouchCount) noexcept
{
    if (touch <= 0)
    {
        stepper.stepRow();
        return;
    }

    const TouchSpan span = touchSpan (touch, ownTouch, ownTouchCount);
    // Reading comes before the step, so a letter taken at a lead end already shapes the change
    // made now.
    readTouch (stepper, touchIndex, span);
    stepper.stepRow();

    // Without letters the touch makes no calls, so the plain count stands in.
    rowsToHomeWithTouch = span.count > 0 ? touchRowsToHome (stepper, touchIndex, span)
                                         : stepper.rowsToHome;
}
