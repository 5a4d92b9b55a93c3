/*
 * Builds the entries of a lane's two popup menus as plain data, turns them into JUCE menus, and
 * carries out the item id that comes back. The lane path reads a LaneMenuState once, builds its
 * model from it and later hands the same state to runLaneMenuPick, which either sets a parameter
 * or passes the processor a function that edits the steps. The step path goes from id to value
 * through stepMenuValue, the inverse of the ids stepMenuModel hands out, so those two and
 * isStepMenuValue have to change together.
 */
#include "views/LaneMenu.h"

#include "engine/LaneFunctions.h"
#include "processor/TalvOskaProcessor.h"

#include <algorithm>
#include <cmath>

namespace talv::morvatek::ui
{
    // A held length missing here, such as 14, leaves the submenu without a tick.
    const int laneMenuLengths[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 24, 32 };

    namespace
    {
        bool validLane (int lane) { return lane >= 0 && lane < kLaneCount; }

        // The index is used unchecked, so readLaneMenuState tests the lane before it calls this.
        float harpValue (const TalvOskaProcessor& p, int index)
        {
            return p.harpRaw[index]->load();
        }

        MenuEntry item (int id, const juce::String& text, bool ticked = false)
        {
            MenuEntry e;
            e.id = id;
            e.text = text;
            e.ticked = ticked;
            return e;
        }

        MenuEntry header (const juce::String& text)
        {
            MenuEntry e;
            e.text = text;
            e.header = true;
            return e;
        }

        void addEntry (juce::PopupMenu& menu, const MenuEntry& e)
        {
            if (e.header)
                menu.addSectionHeader (e.text);
            else
                menu.addItem (e.id, e.text, e.enabled, e.ticked);
        }

        // The lane's steps 0..length-1, each taken from the old step at (i + offset) mod length.
        void rotate (float* steps, int length, int offset)
        {
            // The copy is needed because the steps are overwritten while they are still being
            // read. Adding length before the second modulo keeps the index positive: length 16,
            // offset -1 and i 0 give -1, then 15. Steps from length on stay as they were.
            float old[kLaneSteps];
            std::copy (steps, steps + kLaneSteps, old);
            for (int i = 0; i < length; ++i)
                steps[i] = old[((i + offset) % length + length) % length];
        }

        void fillDefault (float* steps, int lane)
        {
            std::fill (steps, steps + kLaneSteps, laneRange (lane).defaultValue);
        }
    }

    juce::String laneName (int lane)
    {
        return validLane (lane) ? juce::String (LaneName::names[lane]) : juce::String();
    }

    LaneMenuState readLaneMenuState (const TalvOskaProcessor& p, int lane)
    {
        LaneMenuState s;
        s.lane = lane;
        s.name = laneName (lane);
        if (validLane (lane))
        {
            s.on = harpValue (p, HarpIndex::laneOnBase + lane) > 0.5f;
            const float length = harpValue (p, HarpIndex::laneLengthBase + lane);
            // The clamp to 64 comes before the cast because converting a float outside int's range
            // is undefined; 12.7 becomes 12, 0 becomes 1 and 50 becomes 32. NaN and infinity read
            // as 16.
            s.length = std::isfinite (length) ? std::clamp ((int) std::clamp (length, -64.0f, 64.0f), 1, kLaneSteps) : 16;
        }
        return s;
    }

    LaneMenuModel laneMenuModel (const LaneMenuState& s)
    {
        LaneMenuModel m;
        m.header = header (s.name + "  (A LANE OFF KEEPS ITS STEPS)");
        // The item names what a pick will do, not the present state.
        m.onOff = item (laneMenuOnOff, s.on ? "TURN OFF" : "TURN ON");

        // The ids run from 101 to 132, which leaves 1 to 8 to the other items.
        for (const int n : laneMenuLengths)
            m.lengths.push_back (item (laneMenuLengthBase + n, juce::String (n) + " STEPS", n == s.length));

        m.operations = {
            item (laneMenuRandomSubtle, "RANDOM THIS LANE  -  SUBTLE"),
            item (laneMenuRandomWild, "RANDOM THIS LANE  -  WILD"),
            item (laneMenuShiftLeft, "SHIFT LEFT  (one step earlier)"),
            item (laneMenuShiftRight, "SHIFT RIGHT  (one step later)"),
            item (laneMenuReverse, "REVERSE"),
            item (laneMenuClear, "CLEAR  (every step back to the middle line)"),
            item (laneMenuReset, "RESET " + s.name + "  (CLEAR, 16 STEPS, ON)"),
        };
        return m;
    }

    juce::PopupMenu createLaneMenu (const LaneMenuModel& m)
    {
        juce::PopupMenu menu;
        addEntry (menu, m.header);
        addEntry (menu, m.onOff);
        menu.addSubMenu ("LENGTH", talv::oska::ui::createMenu (m.lengths));
        menu.addSeparator();
        for (const auto& e : m.operations)
            addEntry (menu, e);
        return menu;
    }

    LaneOperation laneOperation (int pick, int lane, int length, juce::Random& random)
    {
        if (! validLane (lane))
            return {};

        // Clamped here as well, since the length is the caller's: rotate takes a modulo by it, so
        // 0 must not get through.
        const int L = std::clamp (length, 1, kLaneSteps);

        switch (pick)
        {
            case laneMenuRandomSubtle:
            case laneMenuRandomWild:
            {
                const float amount = pick == laneMenuRandomSubtle ? 0.25f : 0.9f;
                return [lane, amount, &random] (Material& lanes, std::array<float, kHarpParamCount>& values)
                {
                    randomiseLane (values, lanes, lane, amount, random);
                };
            }
            case laneMenuShiftLeft:
                // Offset 1 reads from the right neighbour, and step 0 wraps round to step L - 1.
                return [lane, L] (Material& lanes, std::array<float, kHarpParamCount>&) { rotate (lanes.lane[lane], L, 1); };
            case laneMenuShiftRight:
                return [lane, L] (Material& lanes, std::array<float, kHarpParamCount>&) { rotate (lanes.lane[lane], L, -1); };
            case laneMenuReverse:
                return [lane, L] (Material& lanes, std::array<float, kHarpParamCount>&)
                {
                    std::reverse (lanes.lane[lane], lanes.lane[lane] + L);
                };
            case laneMenuClear:
                return [lane] (Material& lanes, std::array<float, kHarpParamCount>&) { fillDefault (lanes.lane[lane], lane); };
            case laneMenuReset:
                return [lane] (Material& lanes, std::array<float, kHarpParamCount>& values)
                {
                    fillDefault (lanes.lane[lane], lane);
                    // The full table of defaults is filled just to read two entries, so a reset
                    // follows harpDefaults for length and switch; the other lanes' values stay
                    // untouched.
                    float defaults[kHarpParamCount];
                    harpDefaults (defaults);
                    values[(size_t) (HarpIndex::laneLengthBase + lane)] = defaults[HarpIndex::laneLengthBase + lane];
                    values[(size_t) (HarpIndex::laneOnBase + lane)] = defaults[HarpIndex::laneOnBase + lane];
                };
            default:
                return {};
        }
    }

    juce::String laneOperationLabel (int pick, const juce::String& name)
    {
        switch (pick)
        {
            case laneMenuRandomSubtle:
            // Both strengths share one label, so the undo text does not tell them apart.
            case laneMenuRandomWild: return "RANDOM  " + name;
            case laneMenuShiftLeft:  return name + "  SHIFT LEFT";
            case laneMenuShiftRight: return name + "  SHIFT RIGHT";
            case laneMenuReverse:    return name + "  REVERSE";
            case laneMenuClear:      return "CLEAR  " + name;
            case laneMenuReset:      return "RESET  " + name;
            default:                 return {};
        }
    }

    juce::Random& laneMenuRandom()
    {
        // Being static, it lives until the program ends, so the reference that a RANDOM operation
        // captures stays valid.
        static juce::Random random;
        return random;
    }

    juce::String runLaneMenuPick (TalvOskaProcessor& p, const LaneMenuState& s, int pick, juce::Random& random)
    {
        if (! validLane (s.lane))
            return {};

        if (pick == laneMenuOnOff)
        {
            p.setHarpParameter (HarpIndex::laneOnBase + s.lane, s.on ? 0.0f : 1.0f);
            return s.on ? s.name + "  OFF  |  ITS STEPS KEPT" : s.name + "  ON";
        }

        // Any length from 1 to 32 is accepted here, also one the submenu does not list. The empty
        // text means there is no status to show.
        if (pick > laneMenuLengthBase && pick <= laneMenuLengthBase + kLaneSteps)
        {
            p.setHarpParameter (HarpIndex::laneLengthBase + s.lane, (float) (pick - laneMenuLengthBase));
            return {};
        }

        // An unknown pick gives an empty std::function, which tests false, so nothing reaches the
        // processor.
        if (auto operation = laneOperation (pick, s.lane, s.length, random))
        {
            p.applyLaneOperation (s.lane, laneOperationLabel (pick, s.name), operation);
            if (pick == laneMenuRandomSubtle || pick == laneMenuRandomWild)
                return "RANDOM  |  " + s.name + "  |  UNDO TAKES IT BACK";
        }
        return {};
    }

    StepMenuModel stepMenuModel (int lane, int step, float held)
    {
        StepMenuModel m;
        m.values.push_back (header (laneName (lane) + "  STEP " + juce::String (step + 1)));

        const auto& r = laneRange (lane);
        if (r.whole)
        {
            // A negative minimum gives ids below the base: -2 becomes 108. The values must stay
            // above -109, or an id would meet stepMenuWholeLane or the 0 of a dismissed menu.
            for (int v = (int) r.min; v <= (int) r.max; ++v)
                m.values.push_back (item (stepMenuValueBase + v, laneValueText (lane, (float) v),
                                          std::isfinite (held) && juce::roundToInt (held) == v));
        }
        else
        {
            // Nine stops from 0 to the maximum; with a maximum of 1, j 3 gives 0.375. A step drawn
            // between two stops, say 0.40, ticks none of them, and neither does NaN.
            for (int j = 0; j <= 8; ++j)
            {
                const float value = (float) j * r.max / 8.0f;
                m.values.push_back (item (stepMenuValueBase + j, laneValueText (lane, value), std::abs (held - value) < 0.01f));
            }
        }

        m.wholeLane = item (stepMenuWholeLane, "THE WHOLE LANE...");
        return m;
    }

    juce::PopupMenu createStepMenu (const StepMenuModel& m)
    {
        auto menu = talv::oska::ui::createMenu (m.values);
        menu.addSeparator();
        addEntry (menu, m.wholeLane);
        return menu;
    }

    float stepMenuValue (int lane, int id)
    {
        const auto& r = laneRange (lane);
        // With a maximum of 1, id 114 on a continuous lane gives 4 / 8 = 0.5. The id is not
        // checked here; that is isStepMenuValue's part.
        return r.whole ? (float) (id - stepMenuValueBase) : (float) (id - stepMenuValueBase) * r.max / 8.0f;
    }

    bool isStepMenuValue (int lane, int id)
    {
        // Comes before laneRange so that a bad lane is never looked up.
        if (! validLane (lane))
            return false;
        const auto& r = laneRange (lane);
        const int j = id - stepMenuValueBase;
        return r.whole ? (j >= (int) r.min && j <= (int) r.max) : (j >= 0 && j <= 8);
    }

    void runStepMenuPick (TalvOskaProcessor& p, int lane, int step, int id)
    {
        if (! isStepMenuValue (lane, id) || step < 0 || step >= kLaneSteps)
            return;

        const float value = stepMenuValue (lane, id);
        // Begin, write and commit belong together in this order; the commit carries the label that
        // names the undo step.
        p.beginLaneEdit();
        p.setLaneStep (lane, step, value);
        p.commitLaneEdit (laneStepText (lane, step, value));
    }

    juce::String laneStepText (int lane, int step, float value)
    {
        return laneName (lane) + "  STEP " + juce::String (step + 1) + "  " + laneValueText (lane, value);
    }
}
