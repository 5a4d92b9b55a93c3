/*
 * Checks how cardPattern() turns a card choice into up to 32 steps: fixed woven patterns,
 * Euclidean spreads and a ringer's own card with its fallbacks. Cards are written and compared as
 * letters through cardFrom() and cardText(). The output usually starts as dirtyCard(), full of
 * rings, so a step that cardPattern() fails to write shows up either in the text or in
 * restsBeyondLength().
 */
#include "engine/Cards.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // A card's first length steps as letters: K accent, o ring, . rest.
    std::string cardText (const Card& card)
    {
        std::string text;
        // The second bound keeps the read inside the array even when a card's length is wrong,
        // such as 99.
        for (int i = 0; i < card.length && i < 32; ++i)
            text += card.step[i] == 2 ? 'K' : (card.step[i] == 1 ? 'o' : '.');
        return text;
    }

    // Looks at the steps that cardText() leaves out, so leftovers behind a short pattern are found
    // too.
    bool restsBeyondLength (const Card& card)
    {
        for (int i = card.length; i < 32; ++i)
            if (card.step[i] != 0)
                return false;
        return true;
    }

    Card cardFrom (const std::string& letters)
    {
        Card c;
        for (size_t i = 0; i < letters.size() && i < 32; ++i)
            c.step[i] = (uint8_t) (letters[i] == 'K' ? 2 : (letters[i] == 'o' ? 1 : 0));
        // The length is the full text size, while the steps stop at 32; callers here keep the text
        // within 32 letters.
        c.length = (int32_t) letters.size();
        return c;
    }

    // A card full of leftovers, to show that every output is written completely.
    Card dirtyCard()
    {
        Card c;
        for (auto& s : c.step)
            s = 1;
        c.length = 32;
        return c;
    }
}

TEST (CardsTest, WovenPatterns)
{
    // The numbers outside the known choices, -1 and 14, must still give a playable card: one step
    // with a ring.
    struct Case { int card; const char* pattern; };
    const Case cases[] = {
        { CardChoice::plain,       "Kooo" },
        { CardChoice::twill,       "Ko." },
        { CardChoice::brokenTwill, "Ko.o..oo" },
        { CardChoice::basket,      "Ko.." },
        { CardChoice::satin,       "K..o...o.." },
        { CardChoice::houndstooth, "Kooo....oooo...." },
        { CardChoice::diamond,     "K.o.oo.o.K.o..o." },
        { CardChoice::herringbone, "Ko..oo...oo..oo." },
        { CardChoice::birdseye,    "K.o..o.o" },
        { CardChoice::monksbelt,   "Koooo..o.o..oooo...." },
        { CardChoice::lace,        "K..o.K..o..." },
        { -1,                      "o" },
        { 14,                      "o" },
    };

    const Card own;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.card);
        Card out = dirtyCard();
        // Pulses 3 and steps 8 are passed for every choice and must not affect the fixed patterns.
        cardPattern (out, c.card, 3, 8, 0, own);
        EXPECT_EQ (cardText (out), c.pattern);
        EXPECT_TRUE (restsBeyondLength (out));
    }
}

// A positive rotate turns the pattern left: K.o.oo.o by 1 becomes .o.oo.oK, and by -1 it becomes
// oK.o.oo. instead. Pulses are held between 0 and the step count, so 9 in 8 rings everywhere and
// -2 nowhere, and a step count of 0 is taken as 1.
TEST (CardsTest, Euclid)
{
    struct Case { int pulses; int steps; int rotate; const char* pattern; };
    const Case cases[] = {
        { 3, 8, 0,  "K..o..o." },
        { 5, 8, 0,  "K.o.oo.o" },
        { 5, 8, 1,  ".o.oo.oK" },
        { 5, 8, -1, "oK.o.oo." },
        { 5, 8, 9,  ".o.oo.oK" },   // a whole turn and one step
        { 9, 8, 0,  "Kooooooo" },
        { 0, 8, 0,  "........" },
        { -2, 4, 0, "...." },
        { 1, 0, 0,  "K" },
        { 1, 1, 0,  "K" },
        { 3, 1, 5,  "K" },
        { 0, 1, 0,  "." },
        { 4, 40, 0, "K.......o.......o.......o......." },   // steps above 32 give 32
        { 2, 32, 16, "o...............K..............." },
        { 3, 8, 2147483647, ".K..o..o" },   // the largest rotate is 7 mod 8, without overflow
    };

    const Card own;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.pulses << "/" << c.steps << " rotate " << c.rotate);
        Card out = dirtyCard();
        cardPattern (out, CardChoice::euclid, c.pulses, c.steps, c.rotate, own);
        EXPECT_EQ (cardText (out), c.pattern);
        EXPECT_TRUE (restsBeyondLength (out));
    }
}

// The two choices fall back differently. Clip gives Kooo when no step within the length rings, so
// six rests are replaced. Mine gives K... for a fresh card or a negative length, but keeps two
// rests as they are, since a silent card may be wanted there.
TEST (CardsTest, ClipAndMineUseTheRingersOwnCard)
{
    struct Case { int card; Card own; std::string pattern; };
    const std::string tooLongPattern = "K.o" + std::string (29, '.');
    Card empty;                        // a fresh material card: length 1, a rest
    Card silent = cardFrom ("......");
    Card ring = cardFrom ("o");
    Card rest2 = cardFrom ("..");
    Card stepsPastLength = cardFrom ("...");
    stepsPastLength.step[5] = 2;       // a ring beyond the length does not count
    Card tooLong = cardFrom ("K.o");
    // A length of 99 is cut to 32, so the three written steps are followed by 29 rests.
    tooLong.length = 99;
    Card negative = cardFrom ("K");
    negative.length = -4;

    const Case cases[] = {
        { CardChoice::clip, cardFrom ("K.o..o"),  "K.o..o" },
        { CardChoice::clip, empty,                "Kooo" },
        { CardChoice::clip, silent,               "Kooo" },
        { CardChoice::clip, stepsPastLength,      "Kooo" },
        { CardChoice::clip, tooLong,              tooLongPattern },
        { CardChoice::mine, cardFrom ("o.K"),     "o.K" },
        { CardChoice::mine, ring,                 "o" },
        { CardChoice::mine, rest2,                ".." },
        { CardChoice::mine, empty,                "K..." },
        { CardChoice::mine, negative,             "K..." },
        { CardChoice::mine, tooLong,              tooLongPattern },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.card << " " << c.pattern);
        Card out = dirtyCard();
        cardPattern (out, c.card, 0, 0, 0, c.own);
        EXPECT_EQ (cardText (out), c.pattern);
        EXPECT_GE (out.length, 1);
        EXPECT_LE (out.length, 32);
    }

    // A full own card of 32 steps is used whole.
    Card full = dirtyCard();
    // An accent on the last step shows that the copy reaches index 31.
    full.step[31] = 2;
    Card out;
    cardPattern (out, CardChoice::mine, 0, 0, 0, full);
    EXPECT_EQ (out, full);
}

TEST (CardsTest, DefaultCardIsAnAccentAndThreeRests)
{
    Card out = dirtyCard();
    defaultCard (out);
    EXPECT_EQ (cardText (out), "K...");
    EXPECT_TRUE (restsBeyondLength (out));
}
