#pragma once

#include "processor/ChoiceLists.h"
#include "processor/Held.h"

// A ringer's rhythm for its CARD value: the woven patterns, EUCLID from pulses, steps and
// rotate, or the ringer's own card from the material (for CLIP and MINE). Fills all 32
// steps of out (2 accent, 1 ring, 0 rest; rests beyond the length unless the material's
// card carries steps there). Pure: no state, no allocation, any thread.
void cardPattern (Card& out, int card, int pulses, int steps, int rotate, const Card& own) noexcept;

// The own card of a fresh ringer: K . . . (accent, three rests).
void defaultCard (Card& out) noexcept;
