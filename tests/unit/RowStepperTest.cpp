/*
 * Rings methods row by row on a RowStepper and compares the rows, as text, with known courses,
 * lead ends and call effects. Small helpers turn a row into bell numbers and two neighbouring rows
 * into the places made, so most expectations read as ringers' notation. A stepper needs restart
 * before it rings anything; after that a call is left with takeCall and waits until stepping
 * reaches the point where the method uses it. The later tests step through stepWithTouch instead,
 * which makes the calls from a touch and keeps its reading position and look-ahead in variables
 * the caller owns.
 */
#include "engine/RowStepper.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
    // The row in bell numbers counted from 1, as ringers write it ("135264").
    std::string rowText (const RowStepper& s)
    {
        std::string text;
        // Only the first rowLength entries belong to the row, so a row that ADD, SHED or MIRROR
        // has shortened gives a shorter text. One character per bell is enough because restart
        // limits the bells to eight.
        for (int i = 0; i < s.rowLength; ++i)
            text += (char) ('1' + s.row[i]);
        return text;
    }

    // Holds only for a full row: a shortened row fails at the length check even when no bell
    // repeats. With the length equal to bellCount, every bell in range and none repeated, no bell
    // can be missing either.
    bool isPermutation (const RowStepper& s)
    {
        if (s.rowLength != s.bellCount)
            return false;
        std::set<int> seen;
        for (int i = 0; i < s.rowLength; ++i)
            if (s.row[i] < 0 || s.row[i] >= s.bellCount || ! seen.insert (s.row[i]).second)
                return false;
        return true;
    }

    // The places made between two rows ("x" when every bell moved); empty when some bell
    // moved by more than one position, which is no change at all.
    std::string placesMade (const std::string& from, const std::string& to)
    {
        std::string places;
        for (size_t i = 0; i < from.size(); ++i)
        {
            // Compares where a bell stood (i) with where it stands now (j). From "12345" to
            // "21435" the first four bells each shift by one and bell 5 stays, which gives "5".
            // The tests add to the smaller side rather than subtract, since an unsigned difference
            // would wrap round.
            const auto j = to.find (from[i]);
            if (j == std::string::npos || (j > i + 1) || (j + 1 < i))
                return {};
            if (j == i)
                places += (char) ('1' + i);
        }
        // The "x" keeps a change in which every bell moved apart from the empty text that means an
        // impossible change.
        return places.empty() ? "x" : places;
    }

    // Steps a freshly started stepper until it is home (at most limit rows), returning
    // every row rung (home last).
    std::vector<std::string> ringCourse (int bells, int method, int limit = 10000)
    {
        RowStepper s;
        s.restart (bells, method);
        std::vector<std::string> rows;
        // The step comes before the test because a freshly started stepper is already home:
        // testing first would return no rows. The limit ends the loop for a row that never comes
        // home.
        do
        {
            s.stepRow();
            rows.push_back (rowText (s));
        } while (! s.isHome() && (int) rows.size() < limit);
        return rows;
    }

    // The places of each change of a course, starting from rounds.
    std::vector<std::string> notation (int bells, const std::vector<std::string>& rows)
    {
        // ringCourse leaves out the starting row, so rounds is rebuilt here; without it the first
        // change would have nothing to be compared with.
        std::string prev;
        for (int i = 0; i < bells; ++i)
            prev += (char) ('1' + i);
        std::vector<std::string> result;
        for (const auto& r : rows)
        {
            result.push_back (placesMade (prev, r));
            prev = r;
        }
        return result;
    }

    // Steps to the given lead position.
    void stepTo (RowStepper& s, int leadPos)
    {
        // Takes no step when the stepper is already there. The position must be one the lead
        // really passes, from 0 to leadLength - 1, or the loop never ends.
        while (s.leadPos != leadPos)
            s.stepRow();
    }
}

TEST (RowStepperTest, PlainHuntAlternatesItsPlacesAndComesHomeAfterTwoLeadsOfWork)
{
    struct Case { int bells; const char* odd; const char* even; };
    const Case cases[] = {
        { 3, "3", "1" }, { 4, "x", "14" }, { 5, "5", "1" }, { 6, "x", "16" }, { 7, "7", "1" }, { 8, "x", "18" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bells);
        const auto rows = ringCourse (c.bells, RowStepper::methodHunt);
        // Home is the last row returned, so five bells give ten rows: nine others and then rounds.
        ASSERT_EQ ((int) rows.size(), 2 * c.bells);

        const auto places = notation (c.bells, rows);
        // i counts from 0, so the first change takes the odd places. On five, "12345" to "21435"
        // makes 5, then "21435" to "24153" makes 1.
        for (size_t i = 0; i < places.size(); ++i)
            EXPECT_EQ (places[i], i % 2 == 0 ? c.odd : c.even) << "change " << i;

        // A course is true when no row repeats; a repeated row would leave the set smaller than
        // the list.
        std::set<std::string> distinct (rows.begin(), rows.end());
        EXPECT_EQ (distinct.size(), rows.size());
    }

    // Plain hunt on five, row by row.
    const std::vector<std::string> five { "21435", "24153", "42513", "45231", "54321",
                                          "53412", "35142", "31524", "13254", "12345" };
    EXPECT_EQ (ringCourse (5, RowStepper::methodHunt), five);
}

TEST (RowStepperTest, PlainBobPlainCoursesAreTrueAndOfTheRightLength)
{
    struct Case { int bells; int rows; const char* leadEnd; };
    // Each course is one lead fewer than the number of bells, and a lead is twice the bells: six
    // bells ring 5 leads of 12 rows, 60 in all.
    const Case cases[] = {
        { 4, 24, "12" }, { 5, 40, "125" }, { 6, 60, "12" }, { 7, 84, "127" }, { 8, 112, "12" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bells);
        RowStepper s;
        s.restart (c.bells, RowStepper::methodBob);
        EXPECT_EQ (s.leadLength, 2 * c.bells);
        EXPECT_TRUE (s.isHome());

        std::set<std::string> seen;
        std::string prev = rowText (s);
        for (int r = 1; r <= c.rows; ++r)
        {
            // Read before the step, because the step that makes the lead end also takes leadPos
            // back to 0.
            const int leadPosBefore = s.leadPos;
            s.stepRow();
            const std::string row = rowText (s);
            ASSERT_TRUE (isPermutation (s)) << row;

            const std::string places = placesMade (prev, row);
            ASSERT_FALSE (places.empty()) << prev << " -> " << row;
            if (leadPosBefore == s.leadLength - 1)
            {
                EXPECT_EQ (places, c.leadEnd);
            }

            EXPECT_TRUE (seen.insert (row).second) << "row " << row << " rung twice";
            // rowsToHome is exact after every row: in the course of 60 it is 59 after the first
            // row and 0 after the last, the only row at which isHome may be true.
            EXPECT_EQ (s.rowsToHome, c.rows - r);
            EXPECT_EQ (s.isHome(), r == c.rows);
            EXPECT_EQ (s.changes, r);
            prev = row;
        }
    }
}

TEST (RowStepperTest, PlainBobMinorLeadHeadsForPlainBobAndSingle)
{
    struct Case { int call; const char* leadEnd; const char* leadHead; };
    const Case cases[] = {
        { RowStepper::plainCall,  "12",   "135264" },
        { RowStepper::bobCall,    "14",   "123564" },
        { RowStepper::singleCall, "1234", "132564" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.leadHead);
        RowStepper s;
        s.restart (6, RowStepper::methodBob);

        // A call made in the middle of the lead waits for the lead end.
        stepTo (s, 4);
        s.takeCall (c.call);
        stepTo (s, 11);
        EXPECT_EQ (s.call, c.call);
        // This row is "132546", the same for all three cases. Places 12 turn it into "135264"; 14
        // holds the first and fourth bells and gives "123564"; 1234 holds four bells and swaps
        // only the last pair, giving "132564".
        const std::string before = rowText (s);

        s.stepRow();
        EXPECT_EQ (s.leadPos, 0);
        // The call is used up by the lead end, so it cannot act on the next lead as well.
        EXPECT_EQ (s.call, 0);
        EXPECT_EQ (placesMade (before, rowText (s)), c.leadEnd);
        EXPECT_EQ (rowText (s), c.leadHead);
    }
}

TEST (RowStepperTest, RowsToHomeIsMinusOneWhenThePlainCourseNeverComesHome)
{
    RowStepper s;
    s.restart (6, RowStepper::methodBob);
    s.takeCall (RowStepper::bobCall);
    stepTo (s, 11);
    s.stepRow();
    ASSERT_EQ (rowText (s), "123564");
    // The look-ahead assumes no further calls. The plain course through "123564" does not contain
    // rounds, and -1 says so; 0 would mean that the stepper is home already.
    EXPECT_EQ (s.rowsToHome, -1);
    EXPECT_FALSE (s.isHome());
}

TEST (RowStepperTest, GrandsireDoublesAndTriplesPlainCourses)
{
    struct Case { int bells; int working; bool cover; int rows; const char* firstLeadHead; };
    // Grandsire works an odd number of bells, so on six and eight the last bell covers. The cover
    // adds no rows: five and six bells both ring 3 leads of 10, seven and eight both ring 5 leads
    // of 14.
    const Case cases[] = {
        { 5, 5, false, 30, "12534" },
        { 6, 5, true,  30, "125346" },
        { 7, 7, false, 70, "1253746" },
        { 8, 7, true,  70, "12537468" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bells);
        RowStepper s;
        s.restart (c.bells, RowStepper::methodGrandsire);
        EXPECT_EQ (s.type, RowStepper::methodGrandsire);
        EXPECT_EQ (s.working, c.working);
        EXPECT_EQ (s.cover, c.cover);
        EXPECT_EQ (s.leadLength, 2 * c.working);

        // ringCourse starts a stepper of its own; s above only shows what restart sets.
        const auto rows = ringCourse (c.bells, RowStepper::methodGrandsire);
        ASSERT_EQ ((int) rows.size(), c.rows);
        // The list starts after rounds, so the lead head, row 10 on five working bells, is at
        // index 9.
        EXPECT_EQ (rows[(size_t) (2 * c.working - 1)], c.firstLeadHead);

        std::set<std::string> distinct (rows.begin(), rows.end());
        EXPECT_EQ (distinct.size(), rows.size());

        // 3, 1, then the last working place and 1 alternating; the cover never moves.
        const auto places = notation (c.bells, rows);
        // working is a place counted from 1, so it is added to '0', whereas the bells in a row
        // count from 0 and are added to '1'.
        const std::string last (1, (char) ('0' + c.working));
        for (size_t i = 0; i < places.size(); ++i)
        {
            // On five bells a lead reads 3, 1, 5, 1, 5, 1, 5, 1, 5, 1. With a cover on six, each
            // change also holds place 6: 36, 16, 56, 16 and so on.
            const size_t inLead = i % (size_t) (2 * c.working);
            std::string expected = inLead == 0 ? "3" : (inLead % 2 == 1 ? "1" : last);
            if (c.cover)
                expected += (char) ('0' + c.bells);
            EXPECT_EQ (places[i], expected) << "change " << i;
        }
    }
}

TEST (RowStepperTest, GrandsireBobAndSingleChangeTheLastTwoChangesOfTheLead)
{
    struct Case { int bells; int call; const char* secondLast; const char* last; };
    const Case cases[] = {
        { 5, RowStepper::bobCall,    "3",  "1" },
        { 5, RowStepper::singleCall, "3",  "123" },
        { 6, RowStepper::bobCall,    "36", "16" },
        { 6, RowStepper::singleCall, "36", "1236" },
        { 7, RowStepper::bobCall,    "3",  "1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.bells << " bells, call " << c.call);
        RowStepper s;
        s.restart (c.bells, RowStepper::methodGrandsire);
        s.takeCall (c.call);

        // A Grandsire call acts on two changes, so it has to be waiting two changes before the
        // lead head: position 8 of 10 on five bells.
        stepTo (s, s.leadLength - 2);
        const std::string a = rowText (s);
        s.stepRow();
        // The first of the two changes moves the call from call to heldCall, which the second
        // change needs in order to tell a bob (1) from a single (123). Clearing call already here
        // leaves it free for a new one.
        EXPECT_EQ (s.heldCall, c.call);
        EXPECT_EQ (s.call, 0);
        const std::string b = rowText (s);
        s.stepRow();
        const std::string leadHead = rowText (s);

        EXPECT_EQ (placesMade (a, b), c.secondLast);
        EXPECT_EQ (placesMade (b, leadHead), c.last);
        EXPECT_EQ (s.leadPos, 0);
        EXPECT_EQ (s.heldCall, 0);
        EXPECT_TRUE (isPermutation (s));

        // The lead after the call is plain again.
        stepTo (s, s.leadLength - 1);
        const std::string beforeEnd = rowText (s);
        s.stepRow();
        // Only the start of the places is compared, so that one check serves with and without a
        // cover: a plain lead end is "1" on five bells and "16" on six, and neither starts with
        // "123".
        EXPECT_EQ (placesMade (beforeEnd, rowText (s)).substr (0, 1), "1");
        EXPECT_NE (placesMade (beforeEnd, rowText (s)).substr (0, 3), "123");
    }
}

TEST (RowStepperTest, GrandsireOnFewerThanFiveWorkingBellsRingsPlainBob)
{
    for (int bells : { 1, 2, 3, 4 })
    {
        SCOPED_TRACE (bells);
        RowStepper s;
        s.restart (bells, RowStepper::methodGrandsire);
        // method keeps what was asked for, while type is what is really rung.
        EXPECT_EQ (s.method, RowStepper::methodGrandsire);
        EXPECT_EQ (s.type, RowStepper::methodBob);
        EXPECT_EQ (s.working, bells);
        EXPECT_FALSE (s.cover);
    }
    // 24 rows is the Plain Bob course on four bells, 3 leads of 8.
    EXPECT_EQ ((int) ringCourse (4, RowStepper::methodGrandsire).size(), 24);
}

TEST (RowStepperTest, RestartClampsTheBellCountAndStartsHome)
{
    struct Case { int count; int expected; };
    for (const Case c : { Case { -3, 1 }, Case { 0, 1 }, Case { 1, 1 }, Case { 8, 8 }, Case { 12, 8 } })
    {
        for (int method = 0; method <= 8; ++method)
        {
            RowStepper s;
            s.restart (c.count, method);
            EXPECT_EQ (s.bellCount, c.expected);
            EXPECT_TRUE (s.isHome()) << "method " << method;
            EXPECT_GE (s.rowLength, 1);

            // A few hundred rows never leave the bells.
            for (int r = 0; r < 300; ++r)
            {
                // The calls are offered on every row, at call points or not, and to methods that
                // refuse them, so that no mixture of calls may put a bell outside the row.
                s.takeCall (r % 3);
                s.stepRow();
                ASSERT_LE (s.rowLength, s.bellCount);
                for (int i = 0; i < s.rowLength; ++i)
                    ASSERT_TRUE (s.row[i] >= 0 && s.row[i] < s.bellCount);
            }
        }
    }

    // A stepper that was never started has no row and stays that way.
    RowStepper fresh;
    fresh.stepRow();
    EXPECT_EQ (fresh.rowLength, 0);
}

TEST (RowStepperTest, AddAndShedGrowAndShrinkTheRow)
{
    RowStepper add;
    add.restart (4, RowStepper::methodAdd);
    std::vector<int> lengths { add.rowLength };
    for (int i = 0; i < 4; ++i)
    {
        add.stepRow();
        lengths.push_back (add.rowLength);
    }
    // After the full row ADD starts again from one bell, and that row is its home.
    EXPECT_EQ (lengths, (std::vector<int> { 1, 2, 3, 4, 1 }));
    EXPECT_TRUE (add.isHome());

    RowStepper shed;
    shed.restart (4, RowStepper::methodShed);
    EXPECT_EQ (rowText (shed), "1234");
    lengths = { shed.rowLength };
    for (int i = 0; i < 4; ++i)
    {
        shed.stepRow();
        lengths.push_back (shed.rowLength);
        // SHED is home on the full row, so the count runs 3, 2, 1, 0 while the length runs 3, 2,
        // 1, 4.
        EXPECT_EQ (shed.rowsToHome, 3 - i);
    }
    EXPECT_EQ (lengths, (std::vector<int> { 4, 3, 2, 1, 4 }));

    // A SINGLE turns ADD round: 1, 2, then 1 instead of 3; a BOB rotates the row.
    add.restart (4, RowStepper::methodAdd);
    add.stepRow();
    add.takeCall (RowStepper::singleCall);
    add.stepRow();
    EXPECT_TRUE (add.shrinking);
    EXPECT_EQ (add.rowLength, 1);
    EXPECT_EQ (add.rowsToHome, -1);   // shrinking, it never reaches its home again unaided
    add.takeCall (RowStepper::bobCall);
    add.stepRow();
    // Shrinking past one bell wraps to the full row of four, and the bob has moved bell 1 to its
    // end.
    EXPECT_EQ (rowText (add), "2341");
}

TEST (RowStepperTest, MirrorAlternatesStraightAndMirroredRows)
{
    RowStepper s;
    s.restart (6, RowStepper::methodMirror);
    EXPECT_EQ (rowText (s), "123456");
    s.stepRow();
    // The mirrored row leaves out the first and last bells, which the straight rows already ring,
    // and plays the inner ones backwards: 2345 becomes 5432.
    EXPECT_EQ (rowText (s), "5432");
    EXPECT_EQ (s.rowsToHome, 1);
    s.stepRow();
    EXPECT_EQ (rowText (s), "123456");
    EXPECT_TRUE (s.isHome());

    // A BOB rotates, a SINGLE swaps the first two bells.
    s.takeCall (RowStepper::bobCall);
    s.stepRow();
    // The bob turns the straight row into 234561; without its ends that is 3456, mirrored 6543.
    EXPECT_EQ (rowText (s), "6543");
    s.takeCall (RowStepper::singleCall);
    s.stepRow();
    // The single exchanges bells 1 and 2 where they stand, not the first two positions: 234561
    // becomes 134562, not 324561.
    EXPECT_EQ (rowText (s), "134562");
    EXPECT_EQ (s.rowsToHome, -1);

    // On two bells the mirrored row is the straight one.
    RowStepper two;
    two.restart (2, RowStepper::methodMirror);
    two.stepRow();
    // Without its two ends nothing would be left of a row of two, so the straight row is rung,
    // though the stepper still counts it as the mirrored one.
    EXPECT_TRUE (two.mirror);
    EXPECT_EQ (rowText (two), "12");
}

TEST (RowStepperTest, FireOffsetMovesWithCallsWithinTheBellCount)
{
    RowStepper s;
    s.restart (4, RowStepper::methodFire);
    s.takeCall (RowStepper::bobCall);
    s.stepRow();
    s.takeCall (RowStepper::bobCall);
    s.stepRow();
    // In FIRE a bob adds one to the offset and a single takes one away; the order of the bells
    // stays as it is. Home needs an offset of 0 too, so rounds alone is not enough here.
    EXPECT_EQ (s.fireOffset, 2);
    EXPECT_EQ (rowText (s), "1234");
    EXPECT_FALSE (s.isHome());
    EXPECT_EQ (s.rowsToHome, -1);

    for (int i = 0; i < 2; ++i)
    {
        s.takeCall (RowStepper::singleCall);
        s.stepRow();
    }
    EXPECT_TRUE (s.isHome());

    for (int i = 0; i < 10; ++i)
    {
        s.takeCall (RowStepper::singleCall);
        s.stepRow();
    }
    // Ten singles from 0 stop at -4, as the offset may not pass the bell count.
    EXPECT_EQ (s.fireOffset, -4);
}

TEST (RowStepperTest, RoundsAndClipStayHomeUntilACallMovesThem)
{
    for (int method : { (int) RowStepper::methodRounds, (int) RowStepper::methodClip })
    {
        SCOPED_TRACE (method);
        RowStepper s;
        s.restart (4, method);
        for (int i = 0; i < 3; ++i)
        {
            s.stepRow();
            EXPECT_EQ (rowText (s), "1234");
            // Each row is home here, so the count stays at 0 instead of running down.
            EXPECT_EQ (s.rowsToHome, 0);
        }

        s.takeCall (RowStepper::bobCall);
        s.stepRow();
        EXPECT_EQ (rowText (s), "2341");
        EXPECT_EQ (s.rowsToHome, -1);

        s.takeCall (RowStepper::singleCall);
        s.stepRow();
        EXPECT_EQ (rowText (s), "1342");   // rotated, then the first two bells exchanged
    }
}

TEST (RowStepperTest, WhichMethodsTakeCalls)
{
    struct Case { int method; int bells; bool takes; };
    const Case cases[] = {
        { RowStepper::methodHunt, 8, false },
        { RowStepper::methodBob, 3, false }, { RowStepper::methodBob, 4, true },
        { RowStepper::methodGrandsire, 4, true }, { RowStepper::methodGrandsire, 5, true },
        { RowStepper::methodRounds, 1, false }, { RowStepper::methodRounds, 2, true },
        { RowStepper::methodFire, 1, false }, { RowStepper::methodMirror, 3, true },
    };
    for (const auto& c : cases)
    {
        RowStepper s;
        s.restart (c.bells, c.method);
        s.takeCall (RowStepper::bobCall);
        EXPECT_EQ (s.canTakeCall(), c.takes) << c.method << " on " << c.bells;
        // A refused call is dropped at once: call stays 0 and nothing is left waiting.
        EXPECT_EQ (s.call, c.takes ? RowStepper::bobCall : 0) << c.method << " on " << c.bells;
    }

    // A later call replaces a waiting one.
    RowStepper s;
    s.restart (6, RowStepper::methodBob);
    s.takeCall (RowStepper::bobCall);
    s.takeCall (RowStepper::singleCall);
    EXPECT_EQ (s.call, RowStepper::singleCall);
}

// ---- touches ---------------------------------------------------------------------------

namespace
{
    // Keeps a stepper together with the two values stepWithTouch carries from row to row:
    // touchIndex, the touch letter to read next, and withTouch, the rows left to home when the
    // touch is followed.
    struct Ringer
    {
        RowStepper stepper;
        int32_t touchIndex = 0;
        int32_t withTouch = 0;

        Ringer (int bells, int method) { stepper.restart (bells, method); }

        // Steps one row and returns the places made.
        std::string step (int touch, const char* own = nullptr, int ownCount = 0)
        {
            // Taken as text first, since stepping overwrites the row.
            const std::string before = rowText (stepper);
            stepWithTouch (stepper, touchIndex, withTouch, touch, own, ownCount);
            return placesMade (before, rowText (stepper));
        }

        // The places made at the next lead ends.
        std::vector<std::string> leadEnds (int count, int touch, const char* own = nullptr, int ownCount = 0)
        {
            std::vector<std::string> ends;
            while ((int) ends.size() < count)
            {
                // Asked before the step, which moves leadPos on. The method must have leads, or
                // the list may never fill and the loop not end.
                const bool atEnd = stepper.leadPos == stepper.leadLength - 1;
                const std::string places = step (touch, own, ownCount);
                if (atEnd)
                    ends.push_back (places);
            }
            return ends;
        }
    };
}

TEST (RowStepperTest, BuiltInTouchesCallAtEveryLeadEnd)
{
    struct Case { int touch; std::vector<std::string> ends; };
    // On six bells a lead end shows the letter read: 12 for plain, 14 for a bob, 1234 for a
    // single. Touch 2 is thus a bob and a plain lead in turn, and touch 6 starts again with its
    // first bob after two bobs and a single.
    const Case cases[] = {
        { 1, { "14", "14", "14" } },
        { 2, { "14", "12", "14", "12" } },
        { 3, { "12", "12", "14", "12", "12", "14" } },
        { 4, { "14", "1234", "14", "1234" } },
        { 6, { "14", "14", "1234", "14" } },
        { 7, { "12", "12", "14", "12", "12", "1234", "12", "14", "12" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.touch);
        Ringer r (6, RowStepper::methodBob);
        EXPECT_EQ (r.leadEnds ((int) c.ends.size(), c.touch), c.ends);
    }
}

TEST (RowStepperTest, RowsToHomeWithTouchCountsDownTheTouch)
{
    // Bob every lead of Minor comes home after three leads of 12 rows.
    Ringer r (6, RowStepper::methodBob);
    for (int row = 1; row <= 36; ++row)
    {
        r.step (1);
        // withTouch counts the bobs still to come. The lead heads run 123564, 123645, 123456, so
        // home is 36 rows away from the start, although the stepper's own rowsToHome, which
        // expects plain leads, is -1 after the first bob.
        EXPECT_EQ (r.withTouch, 36 - row) << "row " << row;
    }
    EXPECT_TRUE (r.stepper.isHome());
    EXPECT_EQ (rowText (r.stepper), "123456");

    // Grandsire Doubles, bob and single alternating: the look-ahead agrees with the rows
    // really rung.
    Ringer g (5, RowStepper::methodGrandsire);
    g.step (4);
    const int predicted = g.withTouch;
    // Stops the test on 0 or -1, for which the loop below would not run and the prediction would
    // go unchecked.
    ASSERT_GT (predicted, 0);
    for (int row = 1; row < predicted; ++row)
    {
        g.step (4);
        EXPECT_FALSE (g.stepper.isHome());
    }
    g.step (4);
    EXPECT_TRUE (g.stepper.isHome());
    EXPECT_EQ (g.withTouch, 0);
}

TEST (RowStepperTest, OwnTouchAndTouchEdges)
{
    // MINE reads the material's own letters.
    const char own[] = { 'S', 'P' };
    Ringer mine (6, RowStepper::methodBob);
    // The letters are read in turn and start again after the second: single, plain, single, plain.
    EXPECT_EQ (mine.leadEnds (4, 8, own, 2), (std::vector<std::string> { "1234", "12", "1234", "12" }));

    // MINE with an empty own touch reads nothing and looks ahead by the plain course.
    Ringer empty (6, RowStepper::methodBob);
    // Thirty rows pass the lead ends at rows 12 and 24, where a letter would be read. The letters
    // are still passed in, but the count of 0 decides.
    for (int row = 0; row < 30; ++row)
    {
        empty.step (8, own, 0);
        EXPECT_EQ (empty.touchIndex, 0);
        EXPECT_EQ (empty.withTouch, empty.stepper.rowsToHome);
    }

    // OFF leaves the look-ahead with the touch as it was and reads nothing.
    Ringer off (6, RowStepper::methodBob);
    // 77 is a mark no step would produce here, so finding it again shows that nothing wrote to
    // withTouch.
    off.withTouch = 77;
    EXPECT_EQ (off.leadEnds (2, 0), (std::vector<std::string> { "12", "12" }));
    EXPECT_EQ (off.withTouch, 77);
    EXPECT_EQ (off.touchIndex, 0);

    // HUNT has no call point: the touch is never read.
    Ringer hunt (5, RowStepper::methodHunt);
    for (int row = 0; row < 25; ++row)
        hunt.step (1);
    EXPECT_EQ (hunt.touchIndex, 0);
    EXPECT_EQ (hunt.stepper.call, 0);

    // BOB on three bells refuses the calls, but the touch moves on.
    Ringer three (3, RowStepper::methodBob);
    three.leadEnds (1, 2);
    // The letter is used up even though its bob is refused, so the touch keeps its place in step
    // with the leads.
    EXPECT_EQ (three.touchIndex, 1);
    EXPECT_EQ (three.stepper.call, 0);

    // A touch index left past a shorter touch wraps.
    Ringer wrapped (6, RowStepper::methodBob);
    wrapped.touchIndex = 7;
    EXPECT_EQ (wrapped.leadEnds (1, 2), (std::vector<std::string> { "12" }));   // 7 mod 2 = 1: P
    // Reading the second and last letter brings the index back to 0.
    EXPECT_EQ (wrapped.touchIndex, 0);

    // Methods without leads read a letter every row: ROUNDS with "B" rotates every row.
    Ringer rounds (4, RowStepper::methodRounds);
    rounds.step (1);
    EXPECT_EQ (rowText (rounds.stepper), "2341");
    // Four rotations bring the row round: 2341, 3412, 4123, 1234. One is done, so three are left.
    EXPECT_EQ (rounds.withTouch, 3);
}

TEST (RowStepperTest, ACallFromTheKeysTakesPrecedenceOverTheTouch)
{
    // A pending call at the call point keeps the touch from reading.
    Ringer r (6, RowStepper::methodBob);
    while (r.stepper.leadPos != r.stepper.leadLength - 1)
        r.step (1);
    r.stepper.takeCall (RowStepper::singleCall);
    // The touch would have made a bob here, places 14; the single from the keys is rung instead
    // and no letter is read.
    EXPECT_EQ (r.step (1), "1234");
    EXPECT_EQ (r.touchIndex, 0);
}

TEST (RowStepperTest, SteppingAllocatesNothing)
{
    RowStepper bob, grandsire;
    bob.restart (8, RowStepper::methodBob);
    grandsire.restart (8, RowStepper::methodGrandsire);
    int32_t index[2] = {}, toHome[2] = {};
    const char own[] = { 'B', 'S', 'P' };

    // Starts after both restarts, so that only stepping is counted. Ringer is not used, because
    // the texts it builds could allocate.
    AllocationCounter counter;
    for (int row = 0; row < 200; ++row)
    {
        stepWithTouch (bob, index[0], toHome[0], 7, nullptr, 0);
        stepWithTouch (grandsire, index[1], toHome[1], 8, own, 3);
    }
    EXPECT_EQ (counter.count(), 0u);
    // Makes sure rows were really rung, as a loop that did nothing would allocate nothing too.
    EXPECT_NE (bob.changes, 0);
}
