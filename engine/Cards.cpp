/*
 * Turns a ringer's card choice into a list of accents, rings and rests. cardPattern draws on three
 * sources: a fixed pattern given as values or text, pulses spread evenly by euclid, or the
 * ringer's own card with its length clamped. The first two begin with clear, which leaves rests
 * beyond the pattern's length, while a copied card brings its later steps along. Nothing is kept
 * between calls.
 */
#include "engine/Cards.h"

#include <cstdint>

namespace
{
    void clear (Card& out) noexcept
    {
        for (auto& s : out.step)
            s = 0;
        // A cleared card is one rest long, so its length is a valid divisor from the start.
        out.length = 1;
    }

    // Sets the first steps from a list of values.
    template <int N>
    void fill (Card& out, const uint8_t (&values)[N]) noexcept
    {
        static_assert (N >= 1 && N <= 32, "a card has 1 to 32 steps");
        clear (out);
        for (int i = 0; i < N; ++i)
            out.step[i] = values[i];
        out.length = N;
    }

    // Reads a woven pattern written one letter a step, letters separated by spaces:
    // K accent, o ring, anything else a rest; at most 32 steps.
    void readPattern (Card& out, const char* text) noexcept
    {
        clear (out);
        int length = 0;
        for (const char* c = text; *c != 0 && length < 32; ++c)
        {
            if (*c == ' ')
                continue;
            out.step[length++] = (uint8_t) (*c == 'K' ? 2 : (*c == 'o' ? 1 : 0));
        }
        out.length = length > 0 ? length : 1;
    }

    // Spreads pulses as evenly as whole steps allow, with the accent on the pattern's own first
    // step. 3 pulses in 8 steps ring at 0, 3 and 6; rotate 1 moves the hits to 2, 5 and 7, with
    // the accent now on 7.
    void euclid (Card& out, int pulses, int steps, int rotate) noexcept
    {
        clear (out);
        const int length = steps < 1 ? 1 : (steps > 32 ? 32 : steps);
        out.length = length;
        if (pulses <= 0)
            return;

        const int64_t p = pulses < length ? pulses : length;
        for (int i = 0; i < length; ++i)
        {
            // Widening before the addition keeps a huge rotate from overflowing, and the second
            // modulo brings negative ones back into range: rotate -1 in 8 steps starts at g = 7.
            const int64_t g = (((int64_t) i + rotate) % length + length) % length;
            if ((p * g) % length < p)
                out.step[i] = (uint8_t) (g == 0 ? 2 : 1);
        }
    }

    // The material's card, with its length kept within 1..32 so no reader runs past the steps.
    int safeLength (const Card& card) noexcept
    {
        return card.length < 1 ? 1 : (card.length > 32 ? 32 : card.length);
    }

    void copyCard (Card& out, const Card& own) noexcept
    {
        out = own;
        out.length = safeLength (own);
    }
}

void defaultCard (Card& out) noexcept
{
    static constexpr uint8_t k[] = { 2, 0, 0, 0 };
    fill (out, k);
}

void cardPattern (Card& out, int card, int pulses, int steps, int rotate, const Card& own) noexcept
{
    static constexpr uint8_t plain[] = { 2, 1, 1, 1 };
    static constexpr uint8_t twill[] = { 2, 1, 0 };
    static constexpr uint8_t basket[] = { 2, 1, 0, 0 };

    switch (card)
    {
        case CardChoice::plain:       fill (out, plain); return;
        case CardChoice::twill:       fill (out, twill); return;
        case CardChoice::brokenTwill: readPattern (out, "K o . o . . o o"); return;
        case CardChoice::basket:      fill (out, basket); return;
        case CardChoice::satin:       readPattern (out, "K . . o . . . o . ."); return;
        case CardChoice::houndstooth: readPattern (out, "K o o o . . . . o o o o . . . ."); return;
        case CardChoice::diamond:     readPattern (out, "K . o . o o . o . K . o . . o ."); return;
        case CardChoice::herringbone: readPattern (out, "K o . . o o . . . o o . . o o ."); return;
        case CardChoice::birdseye:    readPattern (out, "K . o . . o . o"); return;
        case CardChoice::monksbelt:   readPattern (out, "K o o o o . . o . o . . o o o o . . . ."); return;
        case CardChoice::lace:        readPattern (out, "K . . o . K . . o . . ."); return;
        case CardChoice::euclid:      euclid (out, pulses, steps, rotate); return;

        case CardChoice::clip:
        {
            // A clip that gave no steps rings like PLAIN.
            const int length = safeLength (own);
            // A hit beyond the clamped length does not count as a step given.
            for (int i = 0; i < length; ++i)
            {
                if (own.step[i] != 0)
                {
                    copyCard (out, own);
                    return;
                }
            }
            fill (out, plain);
            return;
        }

        case CardChoice::mine:
            // A card of one rest, or with no length, counts as unwritten and becomes the default.
            // A longer card is kept even when it holds nothing but rests.
            if (own.length > 1 || (own.length == 1 && own.step[0] != 0))
                copyCard (out, own);
            else
                defaultCard (out);
            return;

        default:
        {
            // An unknown card value rings on each step without an accent.
            static constexpr uint8_t ring[] = { 1 };
            fill (out, ring);
            return;
        }
    }
}
