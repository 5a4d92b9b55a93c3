/*
 * Turns a compile-time table of sparse rows into the list of factory presets that towerPresets()
 * hands out. The first call builds the list: each row becomes a preset that starts from the values
 * of towerDefaults, then has the row's single values, its ringers and, when it has one, its town
 * laid over them in that order. Later calls return the same list without building again. Unused
 * slots in a row are told apart by index -1 for values and ringers and by note 0 for towns, so a
 * row spells out just what differs.
 */
#include "content/TowerPresets.h"

#include <utility>

// Leaves a complete preset even when nothing more is set: makePreset overwrites single entries and
// relies on the rest being filled in here. The material is not touched in this body, so a preset
// without its own town keeps what the material member starts with.
TowerPreset::TowerPreset (const char* presetName)
    : name (presetName)
{
    towerDefaults (values);
}

// Replaces the whole town, it does not append. The chords are taken from the caller, who must pass
// an rvalue and finds the vector empty afterwards. Nothing is checked here: an empty list would
// replace the town too, which is why makePreset does not call this for a row without a town.
void TowerPreset::setTown (std::vector<std::vector<int>>&& chords)
{
    // A named rvalue reference is itself an lvalue, so std::move has to be repeated here for the
    // chords to be moved instead of copied.
    material.town = std::move (chords);
    // A moved-from vector is valid but its content is unspecified; clearing it gives the caller a
    // known, empty state.
    chords.clear();
}

namespace
{
    namespace T = TowerIndex;

    // Choice indices of the ringer columns.
    using Md = MethodChoice;
    using Cd = CardChoice;
    using Rt = TowerRateChoice;

    // Choice indices of the other lists the rows set.
    using Sc = TowerScaleChoice;
    using Tc = TouchChoice;
    using Dl = DayLengthChoice;

    // Unscoped with an int base, so that a letter converts by itself to the int that ring() takes.
    // A to D are 0 to 3, the ringer numbers T::ringer is called with.
    enum Letter : int { A = 0, B, C, D };

    // One non-ringer value; index -1 marks an unused slot.
    struct Set
    {
        // Slots a row leaves out are filled from this initialiser. With 0 instead of -1, each
        // unused slot would write 0.0 over the setting at index 0.
        int index = -1;
        // Does not mark a slot as unused, since makePreset looks at the index alone. An entry such
        // as { T::colour, 0.0f } in "Glass Additive" therefore really sets colour to 0, which is
        // not the same as leaving it out.
        float value = 0.0f;
    };

    // One ringer that is on, with everything it plays; ringer -1 marks an unused slot.
    struct Ringer
    {
        // Ringer 0 is A, a real ringer, so an omitted slot needs a negative number to be skipped.
        int ringer = -1;
        // Method, card and rate hold positions in their choice lists, so reordering one of those
        // lists changes what the rows mean. The octave is signed: the rows use values from -2 to
        // 2.
        int method = 0, card = 0, rate = 0, octave = 0;
        float gate = 0.0f;
        // The rows go through ring(), so its default arguments decide what a listed ringer gets;
        // the 5, 8 and 0 here repeat them for a Ringer made without it and should be kept equal.
        int velocity = 0, shift = 0, pulses = 5, steps = 8, rotate = 0;
        float strum = 0.0f;
    };

    // Lets a row stop after the shift when the last four values are the usual ones. "Clear Signal"
    // passes just 3 after the shift of its B ringer and gets 3 pulses, 8 steps, no rotation and no
    // strum. Arguments can be left out from the end only, so a row that wants a strum must write
    // out the three before it, as "Fired Chords" does with 5, 8, 0, 0.35f.
    constexpr Ringer ring (int r, int method, int card, int rate, int octave, float gate, int velocity,
                           int shift, int pulses = 5, int steps = 8, int rotate = 0, float strum = 0.0f)
    {
        // Filled by position, so this order must follow the members of Ringer. Many neighbours are
        // ints, and two of them swapped would still compile and end up in each other's setting.
        return { r, method, card, rate, octave, gate, velocity, shift, pulses, steps, rotate, strum };
    }

    // A preset's row: its name, the non-ringer values that differ from the defaults, the ringers
    // that are on, and its own town (four chords of MIDI notes, 0 ending a chord early; an empty
    // town keeps the default one).
    struct TowerRow
    {
        const char* name;
        // At most ten entries, and an eleventh does not compile; the fullest rows, such as "Neon
        // Glass", use eight. They are applied from first to last, so if an index were listed twice
        // the later value would stay.
        Set values[10];
        // The place in this array carries no meaning: the letter given to ring() decides which
        // ringer is set, so a row may list them in any order. A letter listed twice would leave
        // the later entry in force, as each entry writes the full set of fields.
        Ringer ringers[4];
        // Chords with fewer than four notes are padded with zeros by the initialiser: { 52, 55, 59
        // } is stored as 52, 55, 59, 0. As 0 means "no note", MIDI note 0 cannot be part of a
        // town.
        int town[4][4];
    };

    // The order of the rows is the order of the presets in towerPresets(), with "INIT" at position
    // 0; inserting or moving a row shifts the position of those after it. Whole numbers such as {
    // T::key, 2 } may stand for the float value because they are constants a float holds exactly;
    // an int variable in that place would be a narrowing error.
    const TowerRow towerRows[] = {
        { "INIT", {},
          { ring (A, Md::bob, Cd::plain, Rt::r16, 0, 0.6f, 96, 0) },
          {} },
        { "Plain Bob at Dusk", { { T::weight, 0.5f } },
          { ring (A, Md::bob, Cd::plain, Rt::r16, 0, 0.7f, 96, 0),
            ring (B, Md::fire, Cd::basket, Rt::r2, -1, 1.2f, 64, 0) },
          {} },
        { "Grandsire Over the Square",
          { { T::key, 2 }, { T::scale, Sc::dorian }, { T::colour, 0.5f }, { T::bells, 7 }, { T::spread, 0.5f } },
          { ring (A, Md::grandsire, Cd::twill, Rt::r16, 0, 0.5f, 92, 1),
            ring (B, Md::hunt, Cd::satin, Rt::r8, -1, 1.0f, 76, 2) },
          { { 50, 53, 57, 60 }, { 55, 59, 62, 65 }, { 48, 52, 55, 59 }, { 57, 60, 64, 67 } } },
        { "Glass Additive", { { T::key, 4 }, { T::colour, 0.0f } },
          { ring (A, Md::add, Cd::plain, Rt::r16, 0, 0.45f, 90, 0),
            ring (B, Md::shed, Cd::plain, Rt::r16, 1, 0.3f, 70, 0) },
          { { 52, 55, 59 }, { 48, 52, 55 }, { 50, 54, 57 }, { 47, 50, 54 } } },
        { "Four Ropes", { { T::colour, 0.62f }, { T::bells, 7 }, { T::human, 0.25f } },
          { ring (A, Md::bob, Cd::plain, Rt::r16, 1, 0.4f, 88, 0),
            ring (B, Md::hunt, Cd::twill, Rt::r8, 0, 0.8f, 80, 1),
            ring (C, Md::grandsire, Cd::diamond, Rt::r16t, 2, 0.3f, 66, 3),
            ring (D, Md::fire, Cd::satin, Rt::r4, -1, 1.4f, 60, 0) },
          {} },
        { "Fired Chords", { { T::input, 1 }, { T::colour, 0.66f }, { T::bells, 5 }, { T::spread, 0.6f } },
          { ring (A, Md::fire, Cd::brokenTwill, Rt::r8, 0, 0.9f, 92, 0, 5, 8, 0, 0.35f) },
          {} },
        { "Satin Rain",
          { { T::key, 7 }, { T::scale, Sc::major }, { T::colour, 0.38f }, { T::bells, 8 }, { T::spread, 0.7f },
            { T::human, 0.3f } },
          { ring (A, Md::mirror, Cd::satin, Rt::r16t, 1, 0.35f, 80, 2),
            ring (B, Md::bob, Cd::lace, Rt::r16, 0, 0.5f, 72, 1) },
          { { 55, 59, 62 }, { 52, 55, 59 }, { 48, 52, 55 }, { 50, 54, 57 } } },
        { "Houndstooth Engine",
          { { T::scale, Sc::phrygian }, { T::colour, 0.1f }, { T::bells, 5 }, { T::weight, 0.1f } },
          { ring (A, Md::bob, Cd::houndstooth, Rt::r16, 0, 0.3f, 104, 1),
            ring (B, Md::rounds, Cd::euclid, Rt::r16, -1, 0.25f, 90, 0, 5, 13) },
          { { 57, 60, 64 }, { 58, 62, 65 }, { 57, 60, 64 }, { 55, 58, 62 } } },
        { "Cold Tenor", { { T::key, 1 }, { T::bells, 4 }, { T::low, 33 }, { T::gap, 1 }, { T::weight, 1.0f } },
          { ring (A, Md::hunt, Cd::basket, Rt::r8, -1, 1.6f, 84, 0) },
          { { 49, 52, 56 }, { 45, 49, 52 }, { 52, 56, 59 }, { 44, 47, 51 } } },
        { "Night Shed",
          { { T::key, 5 }, { T::scale, Sc::dorian }, { T::colour, 0.8f }, { T::spread, 0.4f }, { T::swing, 0.2f } },
          { ring (A, Md::shed, Cd::birdseye, Rt::r16, 0, 0.6f, 86, 0),
            ring (B, Md::hunt, Cd::plain, Rt::r4, -2, 2.0f, 58, 0) },
          {} },
        { "Monksbelt", { { T::colour, 0.45f }, { T::bells, 7 } },
          { ring (A, Md::grandsire, Cd::monksbelt, Rt::r16t, 0, 0.35f, 90, 1),
            ring (B, Md::fire, Cd::herringbone, Rt::r8, -1, 0.7f, 66, 0) },
          {} },
        { "Mirror Well",
          { { T::key, 0 }, { T::scale, Sc::lydian }, { T::colour, 0.3f }, { T::spread, 0.8f }, { T::human, 0.2f } },
          { ring (A, Md::mirror, Cd::plain, Rt::r16t, 1, 0.5f, 82, 0),
            ring (B, Md::mirror, Cd::twill, Rt::r8t, 0, 0.9f, 70, 1) },
          { { 48, 52, 55, 59 }, { 50, 54, 57, 60 }, { 52, 55, 59, 62 }, { 50, 54, 57, 60 } } },
        { "Fog Peal",
          { { T::key, 10 }, { T::colour, 0.7f }, { T::bells, 8 }, { T::spread, 0.5f }, { T::swing, 0.15f },
            { T::weight, 0.8f } },
          { ring (A, Md::bob, Cd::lace, Rt::r8, 0, 1.4f, 80, 0),
            ring (B, Md::grandsire, Cd::satin, Rt::r16, 1, 0.6f, 64, 3) },
          { { 58, 61, 65 }, { 54, 58, 61 }, { 51, 54, 58 }, { 53, 56, 60 } } },
        { "Open Handstroke", { { T::gap, 1 }, { T::human, 0.35f }, { T::weight, 0.6f } },
          { ring (A, Md::bob, Cd::plain, Rt::r8, 0, 0.8f, 94, 0) },
          {} },
        { "Bob Course", { { T::weight, 0.4f }, { T::touch, Tc::bobEveryLead } },
          { ring (A, Md::bob, Cd::plain, Rt::r16, 0, 0.6f, 94, 0) },
          {} },
        { "The Long Walk",
          { { T::key, 2 }, { T::scale, Sc::dorian }, { T::colour, 0.45f }, { T::bells, 8 }, { T::spread, 0.4f },
            { T::touch, Tc::longWalk } },
          { ring (A, Md::grandsire, Cd::twill, Rt::r16, 0, 0.5f, 90, 1),
            ring (B, Md::fire, Cd::satin, Rt::r4, -1, 1.2f, 62, 0) },
          { { 50, 53, 57, 60 }, { 46, 50, 53, 57 }, { 48, 52, 55, 59 }, { 45, 48, 52, 55 } } },
        { "Dawn to Dusk", { { T::colour, 0.2f }, { T::bells, 7 }, { T::dayOn, 1 }, { T::dayDepth, 0.85f } },
          { ring (A, Md::bob, Cd::plain, Rt::r16, 0, 0.45f, 90, 0),
            ring (B, Md::hunt, Cd::twill, Rt::r8, -1, 0.9f, 78, 1),
            ring (C, Md::grandsire, Cd::lace, Rt::r16t, 1, 0.3f, 66, 2),
            ring (D, Md::fire, Cd::basket, Rt::r2, -1, 1.5f, 60, 0) },
          {} },
        { "One Day in Fog",
          { { T::key, 10 }, { T::bells, 8 }, { T::swing, 0.12f }, { T::weight, 0.9f }, { T::dayOn, 1 },
            { T::dayBars, Dl::bars64 }, { T::dayDepth, 1.0f } },
          { ring (A, Md::mirror, Cd::satin, Rt::r16, 0, 1.2f, 80, 2),
            ring (B, Md::bob, Cd::lace, Rt::r8, -1, 1.6f, 64, 1),
            ring (C, Md::fire, Cd::birdseye, Rt::r4, -1, 2.0f, 56, 0) },
          { { 58, 61, 65 }, { 54, 58, 61 }, { 51, 54, 58 }, { 53, 56, 60 } } },
        { "Long Day",
          { { T::key, 7 }, { T::scale, Sc::mixolydian }, { T::bells, 7 }, { T::touch, Tc::twoPlainABob },
            { T::dayOn, 1 }, { T::dayBars, Dl::bars128 }, { T::dayDepth, 0.75f } },
          { ring (A, Md::bob, Cd::brokenTwill, Rt::r16, 0, 0.5f, 88, 1),
            ring (B, Md::grandsire, Cd::diamond, Rt::r16t, 1, 0.35f, 70, 3),
            ring (C, Md::hunt, Cd::plain, Rt::r4, -1, 1.4f, 60, 0) },
          { { 55, 59, 62 }, { 53, 57, 60 }, { 48, 52, 55 }, { 55, 59, 62 } } },
        { "Cold Morning",
          { { T::key, 4 }, { T::scale, Sc::phrygian }, { T::bells, 5 }, { T::weight, 0.2f }, { T::dayOn, 1 },
            { T::dayBars, Dl::bars16 }, { T::dayDepth, 0.9f } },
          { ring (A, Md::hunt, Cd::houndstooth, Rt::r16, 0, 0.35f, 96, 1),
            ring (B, Md::fire, Cd::satin, Rt::r8, -1, 0.8f, 70, 0) },
          { { 52, 55, 59 }, { 53, 57, 60 }, { 52, 55, 59 }, { 50, 53, 57 } } },
        { "True Thirds", { { T::input, 1 }, { T::colour, 0.5f }, { T::bells, 5 }, { T::tuning, 1 }, { T::mpe, 1 } },
          { ring (A, Md::fire, Cd::brokenTwill, Rt::r8, 0, 1.1f, 90, 0, 5, 8, 0, 0.25f),
            ring (B, Md::mirror, Cd::twill, Rt::r16, 1, 0.4f, 72, 1) },
          {} },
        { "Bell Partials", { { T::input, 2 }, { T::bells, 7 }, { T::weight, 1.0f } },
          { ring (A, Md::fire, Cd::satin, Rt::r4, 0, 1.8f, 92, 0, 5, 8, 0, 0.15f),
            ring (B, Md::mirror, Cd::lace, Rt::r16, 0, 0.5f, 70, 1) },
          {} },
        { "Iron Bell", { { T::input, 2 }, { T::bells, 5 }, { T::gap, 1 }, { T::human, 0.25f }, { T::weight, 1.0f } },
          { ring (A, Md::hunt, Cd::basket, Rt::r8, -1, 1.4f, 96, 0) },
          {} },
        { "Just Bells", { { T::input, 2 }, { T::bells, 7 }, { T::weight, 0.8f }, { T::tuning, 1 }, { T::mpe, 1 } },
          { ring (A, Md::grandsire, Cd::plain, Rt::r16, 0, 0.9f, 88, 0),
            ring (B, Md::fire, Cd::satin, Rt::r2, -1, 2.0f, 60, 0) },
          {} },
        { "Woven Doubles", { { T::bells, 5 }, { T::spread, 0.6f }, { T::touch, Tc::twoPlainABob } },
          { ring (A, Md::bob, Cd::twill, Rt::r16, 0, 0.45f, 90, 1),
            ring (B, Md::bob, Cd::twill, Rt::r16, 1, 0.35f, 76, 2) },
          {} },
        { "Singles at Night", { { T::key, 11 }, { T::colour, 0.7f }, { T::weight, 0.7f }, { T::touch, Tc::singles } },
          { ring (A, Md::bob, Cd::satin, Rt::r16, 0, 0.8f, 84, 2),
            ring (B, Md::hunt, Cd::plain, Rt::r4, -2, 2.0f, 58, 0) },
          { { 59, 62, 66 }, { 55, 59, 62 }, { 52, 55, 59 }, { 54, 57, 61 } } },
        { "Handstroke Touch", { { T::gap, 1 }, { T::human, 0.3f }, { T::weight, 0.5f }, { T::touch, Tc::bobSingle } },
          { ring (A, Md::bob, Cd::plain, Rt::r8, 0, 0.8f, 94, 0) },
          {} },
        { "Night Watch",
          { { T::key, 2 }, { T::scale, Sc::dorian }, { T::colour, 0.62f }, { T::bells, 7 },
            { T::touch, Tc::bobBobSingle }, { T::dayOn, 1 }, { T::dayDepth, 0.6f } },
          { ring (A, Md::shed, Cd::lace, Rt::r8, 0, 1.3f, 78, 0),
            ring (B, Md::grandsire, Cd::satin, Rt::r16, 1, 0.5f, 64, 3),
            ring (C, Md::fire, Cd::basket, Rt::r2, -1, 2.0f, 52, 0) },
          { { 50, 53, 57 }, { 48, 52, 55 }, { 46, 50, 53 }, { 45, 48, 52 } } },
        { "Clear Signal",
          { { T::colour, 0.4f }, { T::bells, 4 }, { T::tempo, 128 }, { T::human, 0.0f }, { T::weight, 0.0f } },
          { ring (A, Md::rounds, Cd::plain, Rt::r16, 1, 0.3f, 100, 0),
            ring (B, Md::rounds, Cd::euclid, Rt::r16, -1, 0.35f, 112, 0, 3),
            ring (C, Md::fire, Cd::lace, Rt::r8, 0, 0.25f, 84, 0) },
          { { 57, 60, 64, 67 }, { 57, 60, 64, 67 }, { 53, 57, 60, 64 }, { 55, 59, 62, 65 } } },
        { "Motor City Grid",
          { { T::key, 0 }, { T::colour, 0.2f }, { T::bells, 4 }, { T::tempo, 126 }, { T::human, 0.0f },
            { T::weight, 0.0f } },
          { ring (A, Md::hunt, Cd::houndstooth, Rt::r16, 1, 0.25f, 96, 0),
            ring (B, Md::rounds, Cd::euclid, Rt::r16, -1, 0.3f, 116, 0, 5, 16, 2),
            ring (C, Md::fire, Cd::birdseye, Rt::r8, 0, 0.2f, 80, 0) },
          { { 48, 51, 55 }, { 48, 51, 55 }, { 44, 48, 51 }, { 46, 50, 53 } } },
        { "Cosmic Freeway",
          { { T::key, 4 }, { T::scale, Sc::dorian }, { T::colour, 0.55f }, { T::bells, 5 }, { T::spread, 0.5f },
            { T::tempo, 124 }, { T::human, 0.0f }, { T::weight, 0.0f } },
          { ring (A, Md::mirror, Cd::brokenTwill, Rt::r16, 1, 0.3f, 92, 0),
            ring (B, Md::hunt, Cd::basket, Rt::r16, -1, 0.4f, 110, 0),
            ring (C, Md::fire, Cd::satin, Rt::r4, 0, 1.6f, 64, 0) },
          { { 52, 55, 59, 62 }, { 50, 54, 57 }, { 52, 55, 59, 62 }, { 48, 52, 55 } } },
        { "Back Alley Circuit",
          { { T::key, 6 }, { T::scale, Sc::phrygian }, { T::colour, 0.1f }, { T::bells, 4 }, { T::tempo, 130 },
            { T::human, 0.0f }, { T::weight, 0.0f } },
          { ring (A, Md::bob, Cd::herringbone, Rt::r16, 0, 0.2f, 98, 1),
            ring (B, Md::rounds, Cd::euclid, Rt::r16, -1, 0.3f, 118, 0, 7, 16) },
          { { 54, 57, 61 }, { 55, 59, 62 }, { 54, 57, 61 }, { 52, 55, 59 } } },
        { "Continental Rails",
          { { T::key, 4 }, { T::scale, Sc::harmonicMinor }, { T::colour, 0.3f }, { T::bells, 4 }, { T::spread, 0.4f },
            { T::human, 0.0f }, { T::weight, 0.0f } },
          { ring (A, Md::rounds, Cd::basket, Rt::r8t, -1, 0.35f, 108, 0),
            ring (B, Md::hunt, Cd::plain, Rt::r8, 1, 0.5f, 80, 0),
            ring (C, Md::fire, Cd::satin, Rt::r2, 0, 1.8f, 62, 0) },
          { { 52, 55, 59 }, { 52, 55, 59 }, { 48, 52, 55 }, { 47, 51, 54 } } },
        { "Counting Machine",
          { { T::key, 0 }, { T::colour, 0.5f }, { T::bells, 4 }, { T::human, 0.0f }, { T::weight, 0.0f } },
          { ring (A, Md::rounds, Cd::euclid, Rt::r16, 0, 0.2f, 104, 0, 5, 13),
            ring (B, Md::rounds, Cd::euclid, Rt::r16, -1, 0.25f, 116, 0, 3),
            ring (C, Md::mirror, Cd::euclid, Rt::r16, 2, 0.15f, 72, 0, 4, 11, 3) },
          { { 48, 51, 55, 58 }, { 48, 51, 55, 58 }, { 53, 56, 60, 63 }, { 48, 51, 55, 58 } } },
        { "Neon Glass",
          { { T::key, 0 }, { T::scale, Sc::lydian }, { T::colour, 0.6f }, { T::bells, 5 }, { T::spread, 0.6f },
            { T::tempo, 118 }, { T::human, 0.0f }, { T::weight, 0.0f } },
          { ring (A, Md::mirror, Cd::satin, Rt::r8, 1, 0.6f, 84, 0),
            ring (B, Md::rounds, Cd::plain, Rt::r16, 2, 0.2f, 66, 0),
            ring (C, Md::hunt, Cd::plain, Rt::r4, -1, 1.2f, 88, 0) },
          { { 48, 52, 55, 59 }, { 50, 54, 57 }, { 48, 52, 55, 59 }, { 52, 55, 59 } } },
        { "Robot Workshop",
          { { T::key, 2 }, { T::colour, 0.0f }, { T::bells, 3 }, { T::tempo, 116 }, { T::human, 0.0f },
            { T::weight, 0.0f } },
          { ring (A, Md::hunt, Cd::plain, Rt::r16, -1, 0.3f, 112, 0),
            ring (B, Md::rounds, Cd::basket, Rt::r8, 1, 0.3f, 90, 0),
            ring (C, Md::fire, Cd::herringbone, Rt::r16, 0, 0.15f, 78, 0) },
          { { 50, 53, 57 }, { 50, 53, 57 }, { 46, 50, 53 }, { 48, 52, 55 } } },
        { "Data Room",
          { { T::key, 7 }, { T::colour, 0.35f }, { T::bells, 5 }, { T::tempo, 130 }, { T::human, 0.0f },
            { T::weight, 0.0f }, { T::touch, Tc::bobEveryLead } },
          { ring (A, Md::bob, Cd::plain, Rt::r16, 0, 0.2f, 96, 0),
            ring (B, Md::shed, Cd::twill, Rt::r16, 1, 0.2f, 76, 1),
            ring (C, Md::rounds, Cd::euclid, Rt::r8, -1, 0.4f, 110, 0, 3, 4) },
          { { 55, 58, 62 }, { 51, 55, 58 }, { 53, 57, 60 }, { 55, 58, 62 } } },
        { "Grand Tour Cycle",
          { { T::key, 5 }, { T::scale, Sc::dorian }, { T::colour, 0.45f }, { T::bells, 4 }, { T::tempo, 120 },
            { T::human, 0.0f }, { T::weight, 0.0f } },
          { ring (A, Md::hunt, Cd::plain, Rt::r16, -1, 0.35f, 110, 0),
            ring (B, Md::mirror, Cd::brokenTwill, Rt::r8, 1, 0.45f, 86, 0),
            ring (C, Md::fire, Cd::basket, Rt::r4, 0, 0.3f, 74, 0) },
          { { 53, 56, 60, 63 }, { 46, 50, 53 }, { 53, 56, 60, 63 }, { 51, 55, 58 } } },
        { "Radio Beacon",
          { { T::key, 0 }, { T::scale, Sc::harmonicMinor }, { T::colour, 0.3f }, { T::bells, 4 }, { T::spread, 0.7f },
            { T::tempo, 92 }, { T::human, 0.0f }, { T::weight, 0.0f } },
          { ring (A, Md::rounds, Cd::euclid, Rt::r16, 1, 0.15f, 92, 0, 3, 16, 1),
            ring (B, Md::fire, Cd::plain, Rt::r2, -1, 1.9f, 60, 0) },
          { { 48, 51, 55 }, { 44, 48, 51 }, { 41, 44, 48 }, { 43, 47, 50 } } },
        { "Night Autobahn",
          { { T::key, 5 }, { T::scale, Sc::major }, { T::bells, 4 }, { T::tempo, 104 }, { T::human, 0.0f },
            { T::weight, 0.0f } },
          { ring (A, Md::rounds, Cd::plain, Rt::r8, 0, 0.6f, 88, 0),
            ring (B, Md::hunt, Cd::satin, Rt::r4, -1, 0.9f, 96, 0),
            ring (C, Md::mirror, Cd::lace, Rt::r16, 2, 0.2f, 58, 0) },
          { { 53, 57, 60 }, { 48, 52, 55 }, { 46, 50, 53 }, { 53, 57, 60 } } },
    };

    // Stops the build when a row is added or removed without changing this number as well, so that
    // the count of presets cannot change unnoticed.
    static_assert (sizeof (towerRows) / sizeof (towerRows[0]) == 40, "the tower has 40 factory presets");

    // Works in layers: the constructor's defaults, then the single values, then the ringers, then
    // the town. Because ringers come after the single values, a ringer field set in both places
    // would end with the value from ring(). The row is only read.
    TowerPreset makePreset (const TowerRow& row)
    {
        TowerPreset preset (row.name);

        // Walks all ten slots and skips the unused ones instead of stopping at the first, so
        // "INIT" with its empty list changes nothing here.
        for (const auto& set : row.values)
            if (set.index >= 0)
                preset.values[set.index] = set.value;

        // A ringer the row does not list keeps everything towerDefaults gave it, including whether
        // it is on; this loop switches ringers on and never off.
        for (const auto& r : row.ringers)
        {
            if (r.ringer < 0)
                continue;

            // Settings of every kind share one array of numbers, so choice positions and whole
            // numbers are stored as floats. T::ringer gives the array index for a ringer and one
            // of its fields. All twelve fields are written for a listed ringer, whatever its card:
            // ringer A of "INIT" gets gate 0.6 and velocity 96, and also pulses 5 and steps 8 from
            // the defaults of ring(). A new field in Ringer needs its own line here, or the rows'
            // values for it have no effect.
            auto* v = preset.values;
            v[T::ringer (r.ringer, T::rOn)] = 1.0f;
            v[T::ringer (r.ringer, T::rMethod)] = (float) r.method;
            v[T::ringer (r.ringer, T::rCard)] = (float) r.card;
            v[T::ringer (r.ringer, T::rRate)] = (float) r.rate;
            v[T::ringer (r.ringer, T::rOctave)] = (float) r.octave;
            v[T::ringer (r.ringer, T::rGate)] = r.gate;
            v[T::ringer (r.ringer, T::rVelocity)] = (float) r.velocity;
            v[T::ringer (r.ringer, T::rShift)] = (float) r.shift;
            v[T::ringer (r.ringer, T::rPulses)] = (float) r.pulses;
            v[T::ringer (r.ringer, T::rSteps)] = (float) r.steps;
            v[T::ringer (r.ringer, T::rRotate)] = (float) r.rotate;
            v[T::ringer (r.ringer, T::rStrum)] = r.strum;
        }

        // The first note of the first chord stands for the whole town. A row's own town must
        // therefore begin with a sounding chord; with a 0 in that place the later chords would be
        // ignored and the default town kept.
        if (row.town[0][0] != 0)
        {
            std::vector<std::vector<int>> town;
            for (const auto& chord : row.town)
            {
                // Declared inside the loop, so each chord starts empty after the previous one was
                // moved away.
                std::vector<int> notes;
                // Zeros are skipped, not taken as a stop, and the other notes keep their written
                // order: 52, 55, 59, 0 becomes a chord of three notes.
                for (int note : chord)
                    if (note != 0)
                        notes.push_back (note);
                // A chord of zeros only adds nothing, so a row with two chords gives a town of two
                // chords, not of four with two empty ones.
                if (! notes.empty())
                    town.push_back (std::move (notes));
            }
            preset.setTown (std::move (town));
        }

        return preset;
    }

    // Keeps the table's order, one preset for each row. The space is reserved up front, so the
    // presets already built are not moved to new storage while the list grows.
    std::vector<TowerPreset> buildTowerPresets()
    {
        std::vector<TowerPreset> presets;
        presets.reserve (std::size (towerRows));
        for (const auto& row : towerRows)
            presets.push_back (makePreset (row));
        return presets;
    }
}

// The reference stays valid and the list unchanged until the program's static objects are
// destroyed, so callers may keep pointers to its presets while running.
const std::vector<TowerPreset>& towerPresets()
{
    // Initialised on the first call, and by one thread only: others that call meanwhile wait until
    // it is done. That first call allocates memory for the whole list, so it should not come from
    // a thread with hard time limits, such as the audio thread.
    static const std::vector<TowerPreset> presets = buildTowerPresets();
    return presets;
}
