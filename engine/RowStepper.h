#pragma once

#include "processor/ChoiceLists.h"

#include <cstdint>

// The change-ringing state of one ringer: which row of its bells comes next.
//
// A row is an order of bell indices 0 .. n - 1 (0 the treble, the highest bell;
// n - 1 the tenor). HUNT, BOB and GRANDSIRE change their row in place by place
// notation (plain hunt, Plain Bob, Grandsire); ROUNDS, ADD, SHED, MIRROR, FIRE and
// CLIP build their row from a rotation, a size, a swap and a mirror flag.
//
// Plain data, no allocation: the stepper is copied to look ahead, so it stays small
// (96 bytes) and every method works on the audio thread.
struct RowStepper
{
    // The METHOD choices under the stepper's own names.
    enum : int32_t
    {
        methodRounds = MethodChoice::rounds, methodHunt = MethodChoice::hunt, methodBob = MethodChoice::bob,
        methodGrandsire = MethodChoice::grandsire, methodAdd = MethodChoice::add, methodShed = MethodChoice::shed,
        methodMirror = MethodChoice::mirror, methodFire = MethodChoice::fire, methodClip = MethodChoice::clip
    };

    // Calls.
    enum : int32_t { plainCall = 0, bobCall = 1, singleCall = 2 };

    // Look-ahead limit for the rows-to-home counts.
    static constexpr int32_t maxLookAhead = 4096;

    int32_t bellCount = 0;    // n: 1..8 once restarted
    int32_t working = 0;      // w: the bells that change (n - 1 when GRANDSIRE covers)
    int32_t method = 0;       // METHOD the stepper was started with
    int32_t type = 0;         // the method actually rung
    bool cover = false;       // GRANDSIRE on an even number: the tenor covers
    int32_t row[8] = {};      // bell indices; the first rowLength count
    int32_t rowLength = 0;
    int32_t leadPos = 0;      // 0 .. leadLength - 1; 0 is the lead head
    int32_t leadLength = 1;   // 2 w for HUNT, BOB, GRANDSIRE; 1 otherwise
    int32_t call = 0;         // pending call
    int32_t heldCall = 0;     // GRANDSIRE's call over the last two rows of a lead
    int32_t changes = 0;      // rows rung since the start
    int32_t rowsToHome = 0;   // by the plain course; -1 when not within maxLookAhead
    int32_t rotation = 0;     // 0 .. n - 1
    int32_t size = 0;         // ADD / SHED row length
    int32_t fireOffset = 0;   // -n .. n
    bool swap = false;        // first two bells exchanged
    bool mirror = false;      // MIRROR's next row is the mirrored one
    bool shrinking = false;   // ADD / SHED direction

    // Starts the method from its home with count bells (clamped to 1..8).
    void restart (int count, int newMethod) noexcept;

    // Builds row and rowLength from rotation, size, swap and mirror.
    void buildRow() noexcept;

    // Moves to the next row by the method's rule, with the call c (0, 1 BOB, 2 SINGLE).
    void nextChange (int c) noexcept;

    // Takes the pending call at the method's call point, moves one row, counts it and
    // works out rowsToHome.
    void stepRow() noexcept;

    // Whether the stepper is at its start.
    bool isHome() const noexcept;

    // Whether the method takes calls: never HUNT, BOB only with more than 3 working
    // bells, every other method with at least 2 bells.
    bool canTakeCall() const noexcept;

    // Makes c the pending call (replacing a waiting one) when the method can take it.
    void takeCall (int c) noexcept;

    // Whether this row is where a touch gives its next letter: HUNT never, BOB at its
    // lead end, GRANDSIRE two rows before it, every other method at every row.
    bool isCallPoint() const noexcept;

    // stepRow without the look-ahead; used by the look-aheads themselves.
    void advance() noexcept;

    // Same state apart from the counters (changes, rowsToHome).
    bool sameState (const RowStepper& other) const noexcept;
};

// The letters of a touch: P plain, B bob, S single.
struct TouchSpan
{
    const char* letters = nullptr;
    int32_t count = 0;
};

// The letters the TOUCH value selects: none for OFF (0 or below), the own touch for MINE
// (8 and above), otherwise the built-in touch of that entry.
TouchSpan touchSpan (int touch, const char* ownTouch, int32_t ownTouchCount) noexcept;

// A ringer's step to its next row with the touch. touch is the TOUCH value, ownTouch /
// ownTouchCount the material's own touch letters (used for MINE). touchIndex is the
// ringer's next touch letter and rowsToHomeWithTouch its look-ahead with the touch;
// both are updated. With TOUCH OFF the stepper just steps and rowsToHomeWithTouch stays.
// The caller publishes the new row.
void stepWithTouch (RowStepper& stepper, int32_t& touchIndex, int32_t& rowsToHomeWithTouch,
                    int touch, const char* ownTouch, int32_t ownTouchCount) noexcept;
