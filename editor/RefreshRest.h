#pragma once

#include "processor/TalvOskaProcessor.h"

// Whether the editor's 33 ms refresh may rest. What the refresh shows moves without the
// editor's own hand only through the parameters (a host's automation, a mapped controller, a
// program, a restored state) and the two display blocks the audio thread writes; everything
// else it shows changes at a click or key on the editor itself, with the mouse over it. So after
// a second of refreshes in which none of these changed and the mouse stayed away, the refresh
// rests: its timer stops, and the processor's own 100 ms timer runs it instead, until a change
// or the mouse coming back starts the 33 ms timer again. At rest the program then wakes 30
// times a second fewer, and a change made while it rests shows within 100 ms, the rest of it
// at the usual pace.
class RefreshRest
{
public:
    // Refreshes in a row with nothing changed before the refresh rests: a second.
    static constexpr int refreshesBeforeRest = 30;

    // Looks at every parameter's value and every field of both display blocks (under their
    // locks): true when any differs from the last look, and at the first.
    bool changed (TalvOskaProcessor&) noexcept;

    // After each refresh: whether it may rest now. A change or the mouse over the editor starts
    // the count of quiet refreshes again.
    bool mayRest (bool changedNow, bool mouseOver) noexcept;

private:
    float tower[kTowerParamCount] = {};
    float harp[kHarpParamCount] = {};
    // The blocks as last seen, compared field by field.
    TowerDisplay towerBlock;
    HarpDisplay harpBlock;
    bool looked = false;
    int quiet = 0;
};
