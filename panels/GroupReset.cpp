/*
 * Puts chosen groups back to their defaults in two layers. resetInto edits only the arrays and the
 * Held it is given, first the tower groups, then the harp groups. resetGroups fills those arrays
 * from the processor, runs resetInto inside editHeld and writes the values back there. Parameters
 * and held material thus change together under one step name.
 */
#include "panels/GroupReset.h"
#include "panels/RandomGroups.h"
#include "processor/TalvOskaProcessor.h"
#include "processor/StepNames.h"
#include "engine/LaneFunctions.h"

#include <algorithm>
#include <vector>

namespace talv::oska
{
    namespace
    {
        namespace H = HarpIndex;

        // The harp parameters each group that is not a lane puts back.
        const std::vector<int>& harpGroupParameters (const juce::String& group)
        {
            static const std::vector<int> mode { H::mode, H::octaves, H::octDir };
            static const std::vector<int> time { H::rate, H::gate, H::swing, H::strum, H::rubber,
                                                           H::rubberCycle, H::ratchetShape, H::ratchetFade };
            static const std::vector<int> arc { H::arcOn, H::arcBars, H::arcShape, H::arcDepth,
                                                          H::arcOctaves, H::arcVelocity, H::arcGate, H::arcOrnaments };
            static const std::vector<int> hands { H::handsOn, H::handsSplit, H::leftChannel, H::leftOctave };
            static const std::vector<int> canon { H::canonOn, H::canonDelay, H::canonInterval,
                                                            H::canonInvert, H::canonChannel, H::canonVelocity };
            if (group == "MODE")  return mode;
            if (group == "TIME")  return time;
            if (group == "ARC")   return arc;
            if (group == "HANDS") return hands;
            if (group == "CANON") return canon;
            // Returned by reference, so it has to be static like the others; an unmatched name
            // then resets no parameter.
            static const std::vector<int> none;
            return none;
        }
    }

    void resetInto (float* towerValues, float* harpValues, Held& held, const juce::StringArray& groups)
    {
        const auto towerGroups = keepListed (groups, towerGroupNames());
        const auto harpGroups = keepListed (groups, harpGroupNames());

        if (! towerGroups.isEmpty())
        {
            float defaults[kTowerParamCount];
            towerDefaults (defaults);
            for (int i = 0; i < kTowerParamCount; ++i)
            {
                const auto group = towerGroup (i);
                // A parameter with an empty group name belongs to no group and keeps its value
                // whatever is ticked.
                if (group.isNotEmpty() && towerGroups.contains (group))
                    towerValues[i] = defaults[i];
            }

            auto& material = held.material;
            // A default-constructed TowerMaterial supplies the town, so the default is defined in
            // one place only.
            if (towerGroups.contains ("TOWN"))
                material.town = TowerMaterial().town;
            if (towerGroups.contains ("BELLS"))
                material.bells.clear();
            if (towerGroups.contains ("CARDS"))
                for (auto& card : material.cards)
                    card = Card();   // every step a rest, length 1
            if (towerGroups.contains ("METHODS"))
            {
                for (auto& clip : material.ringerClips)
                    clip = RingerClip();
                material.myTouch.clear();
            }
        }

        float harpDefault[kHarpParamCount];
        harpDefaults (harpDefault);
        for (const auto& group : harpGroups)
        {
            const int lane = laneIndex (group);
            // Lanes are told apart from the other harp groups by their index. A lane's steps live
            // in held.lanes, but its length and switch are harp parameters at a base plus the lane
            // number: lane 2 resets laneLengthBase + 2 and laneOnBase + 2.
            if (lane >= 0)
            {
                const float step = talv::morvatek::laneRange (lane).defaultValue;
                // Every step is filled, including those beyond the lane's current length, so
                // lengthening it later brings back no old values.
                std::fill (std::begin (held.lanes.lane[lane]), std::end (held.lanes.lane[lane]), step);
                harpValues[H::laneLengthBase + lane] = harpDefault[H::laneLengthBase + lane];
                harpValues[H::laneOnBase + lane] = harpDefault[H::laneOnBase + lane];
                continue;
            }
            for (int index : harpGroupParameters (group))
                harpValues[index] = harpDefault[index];
        }

        // A default town is no clip's town any more: a later roll builds a new progression.
        if (towerGroups.contains ("TOWN"))
            held.townFromClip = false;
    }

    juce::String resetGroups (TalvOskaProcessor& p, const juce::StringArray& groups)
    {
        // Leaves before editHeld is called, so a list without a group makes no undo step.
        if (keepListed (groups, towerGroupNames()).isEmpty() && keepListed (groups, harpGroupNames()).isEmpty())
            return {};

        float towerValues[kTowerParamCount];
        float harpValues[kHarpParamCount];
        // The arrays must be filled completely before the edit: resetInto overwrites only the
        // entries of the ticked groups, and the apply calls below receive the whole arrays, the
        // rest as read here.
        p.currentTowerValues (towerValues);
        p.currentHarpValues (harpValues);
        const auto joined = groups.joinIntoString (" ");
        // Edits still waiting to be written belong to the step before this one.
        p.editHeld ("RESET  " + joined, [&] (Held& held)
        {
            resetInto (towerValues, harpValues, held, groups);
            // Applied inside the edit, so that the parameter changes fall in the same step as the
            // changes to held.
            p.applyTowerValues (towerValues);
            p.applyHarpValues (harpValues);
        });

        return "RESET  " + joined + "  (UNDO takes it back)";
    }
}
