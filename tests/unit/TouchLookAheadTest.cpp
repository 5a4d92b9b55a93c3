#include "engine/RowStepper.h"

#include <gtest/gtest.h>

// The rows-to-home look-ahead with a touch stops early once its rows run into a loop without
// home. These tests hold its answers to the plain count: step a copy up to 4096 rows, reading
// the touch at every call point, and give the first row that is home, or -1.

namespace
{
    int32_t referenceRowsToHome (const RowStepper& stepper, int32_t touchIndex, const TouchSpan& span)
    {
        if (stepper.isHome())
            return 0;
        RowStepper copy = stepper;
        int32_t index = touchIndex;
        for (int32_t k = 1; k <= RowStepper::maxLookAhead; ++k)
        {
            if (span.count > 0 && copy.call == RowStepper::plainCall && copy.isCallPoint())
            {
                const char letter = span.letters[((index % span.count) + span.count) % span.count];
                index = (index % span.count + span.count + 1) % span.count;
                if (letter == 'B')
                    copy.takeCall (RowStepper::bobCall);
                else if (letter == 'S')
                    copy.takeCall (RowStepper::singleCall);
            }
            copy.advance();
            if (copy.isHome())
                return k;
        }
        return -1;
    }
}

// Every method on 3 to 8 bells under every built-in touch and an own touch, with a call from
// the keys now and then so rows off the touch's course are looked from too.
TEST (TouchLookAhead, AgreesWithCountingEveryRow)
{
    const char ownTouch[] = { 'S', 'B', 'B', 'P', 'S' };
    int minusOnes = 0;
    for (int method = RowStepper::methodRounds; method <= RowStepper::methodFire; ++method)
        for (int bells = 3; bells <= 8; ++bells)
            for (int touch = 1; touch <= 8; ++touch)
            {
                SCOPED_TRACE (testing::Message() << "method " << method << ", bells " << bells << ", touch " << touch);
                RowStepper stepper;
                stepper.restart (bells, method);
                int32_t touchIndex = 0, rowsToHome = 0;
                const TouchSpan span = touchSpan (touch, ownTouch, 5);
                for (int row = 0; row < 120; ++row)
                {
                    if (row % 37 == 20)
                        stepper.takeCall (row % 2 == 0 ? RowStepper::singleCall : RowStepper::bobCall);
                    stepWithTouch (stepper, touchIndex, rowsToHome, touch, ownTouch, 5);
                    const int32_t expected = referenceRowsToHome (stepper, touchIndex, span);
                    ASSERT_EQ (rowsToHome, expected) << "row " << row;
                    minusOnes += expected < 0 ? 1 : 0;
                }
            }
    EXPECT_GT (minusOnes, 0);   // the loops without home were met
}

// FIRE with a bob at every row climbs to its highest offset and stays there: never home.
TEST (TouchLookAhead, FireThatStopsAtItsLimitNeverComesHome)
{
    RowStepper stepper;
    stepper.restart (8, RowStepper::methodFire);
    int32_t touchIndex = 0, rowsToHome = 0;
    for (int row = 0; row < 20; ++row)
    {
        stepWithTouch (stepper, touchIndex, rowsToHome, 1, nullptr, 0);
        EXPECT_EQ (rowsToHome, -1) << "row " << row;
    }
    EXPECT_EQ (stepper.fireOffset, 8);
}
