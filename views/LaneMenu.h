#pragma once

#include "editor/menus/MenuModel.h"
#include "processor/Held.h"
#include "processor/ParameterTables.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class TalvOskaProcessor;

// The lanes view's two menus as data and their handlers: the lane menu (one whole lane: on or
// off, its length, and the operations that roll, shift, reverse, clear or reset its steps) and
// the step menu (the values of one step). Each pick is one undo step through the processor.
namespace talv::morvatek::ui
{
    using talv::oska::ui::MenuEntry;
    using talv::oska::ui::MenuModel;

    // The lane's name ("NOTE" .. "ORNAMENT"); empty for an index outside 0..6.
    juce::String laneName (int lane);

    // The length choices of the lane menu's LENGTH submenu, in menu order.
    extern const int laneMenuLengths[16];

    // Item ids of the lane menu; a length n is laneMenuLengthBase + n.
    enum LaneMenuId : int
    {
        laneMenuOnOff = 1, laneMenuRandomSubtle = 2, laneMenuRandomWild = 3, laneMenuShiftLeft = 4,
        laneMenuShiftRight = 5, laneMenuReverse = 6, laneMenuClear = 7, laneMenuReset = 8,
        laneMenuLengthBase = 100
    };

    // What the lane menu reads when it opens, kept by its callback: a pick acts on these, even
    // when the lane's length or switch changed while the menu was open.
    struct LaneMenuState
    {
        int lane = 0;
        juce::String name;
        bool on = true;
        int length = 16;   // truncated, kept within 1..32
    };
    LaneMenuState readLaneMenuState (const TalvOskaProcessor&, int lane);

    // The lane menu: a section header, the on / off item, the LENGTH submenu, a separator,
    // then the seven step operations.
    struct LaneMenuModel
    {
        MenuEntry header;
        MenuEntry onOff;
        MenuModel lengths;
        MenuModel operations;
    };
    LaneMenuModel laneMenuModel (const LaneMenuState&);
    juce::PopupMenu createLaneMenu (const LaneMenuModel&);

    // A change of the held lanes and the 69 harp plain values, run by the processor as one
    // undo step.
    using LaneOperation = std::function<void (talv::morvatek::Material&, std::array<float, kHarpParamCount>&)>;

    // The operation of a lane menu pick 2..8 over the first `length` steps of the lane (CLEAR
    // and RESET cover all 32); empty for any other pick. RANDOM draws from `random`, which must
    // outlive the operation.
    LaneOperation laneOperation (int pick, int lane, int length, juce::Random& random);

    // The undo step label of a lane menu pick 2..8; empty for any other pick.
    juce::String laneOperationLabel (int pick, const juce::String& name);

    // Runs a lane menu pick on the processor and returns the status text to show (empty for
    // none). Picks it does not know, and lanes outside 0..6, change nothing.
    juce::String runLaneMenuPick (TalvOskaProcessor&, const LaneMenuState&, int pick, juce::Random& random);

    // The one generator of every lane menu's RANDOM, made at the first pick of any item.
    juce::Random& laneMenuRandom();

    // The step menu: a section header and the step's values (one ticked), then, after a
    // separator, "THE WHOLE LANE...".
    struct StepMenuModel
    {
        MenuModel values;
        MenuEntry wholeLane;
    };
    StepMenuModel stepMenuModel (int lane, int step, float held);
    juce::PopupMenu createStepMenu (const StepMenuModel&);

    // Item ids of the step menu: 1 opens the lane menu; a value is stepMenuValueBase + its
    // value (discrete lanes) or + j for the value j / 8 (continuous lanes).
    enum StepMenuId : int { stepMenuWholeLane = 1, stepMenuValueBase = 110 };

    // The value a step menu id picks on a lane.
    float stepMenuValue (int lane, int id);

    // True for a step menu id that picks one of the lane's values.
    bool isStepMenuValue (int lane, int id);

    // Writes a picked value into the step as one edit (one undo step when it changes the lane).
    void runStepMenuPick (TalvOskaProcessor&, int lane, int step, int id);

    // The undo step label and status text of a step's value: name + "  STEP " + n + "  " + text.
    juce::String laneStepText (int lane, int step, float value);
}
