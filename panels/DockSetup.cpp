/*
 * Builds both panels through one helper, makeDock, which differs only in the tables it is fed, and
 * then wires their callbacks to the processor. A callback runs the action, puts any note it
 * returns on the panel and repaints. The RANDOM dock also mirrors the processor's randomMemory,
 * which is read again after each roll or swap.
 */
#include "panels/DockSetup.h"
#include "panels/GroupReset.h"
#include "panels/OriginalKey.h"
#include "panels/RandomGroups.h"
#include "panels/Randomiser.h"
#include "processor/TalvOskaProcessor.h"

namespace talv::oska::ui
{
    namespace
    {
        std::unique_ptr<RandomDock> makeDock (int instrument, const std::vector<QuickPick>& picks,
                                              const juce::StringArray& ticks, const DockWords& w)
        {
            std::vector<RandomDock::Chip> chips;
            for (const auto& group : randomGroups (instrument))
                chips.push_back ({ group, groupTip (group) });

            std::vector<RandomDock::Quick> quicks;
            for (const auto& pick : picks)
                quicks.push_back ({ pick.name, pick.names });

            // Filled by position: the order must match the members of RandomDock::Words, or texts
            // end up in each other's places.
            RandomDock::Words words { w.title, w.rollText, w.closeText, w.rollTip, w.closeTip, w.hint, w.showAmount };
            return std::make_unique<RandomDock> (std::move (chips), std::move (quicks), ticks, std::move (words));
        }

        void showMemory (RandomDock& dock, const TalvOskaProcessor& p)
        {
            dock.setOriginalKey (p.randomMemory.hasOriginal, p.randomMemory.onOriginal);
        }
    }

    std::unique_ptr<RandomDock> makeRandomDock (int instrument)
    {
        return makeDock (instrument, randomQuickPicks (instrument), randomDefaultTicks (instrument), randomWords());
    }

    std::unique_ptr<RandomDock> makeResetPanel (int instrument)
    {
        return makeDock (instrument, resetQuickPicks (instrument), resetDefaultTicks (instrument), resetWords());
    }

    void connectRandomDock (RandomDock& dock, TalvOskaProcessor& p)
    {
        dock.onRoll = [&dock, &p] (const juce::StringArray& groups, float amount)
        {
            const auto note = rollGroups (p, groups, amount);
            // An empty note leaves the one already on the dock standing.
            if (note.isNotEmpty())
                dock.note = note;
            // The roll may have changed randomMemory, so the key is set from it before the
            // repaint.
            showMemory (dock, p);
            dock.repaint();
        };

        dock.onBack = [&dock, &p]
        {
            const auto note = swapOriginal (p);
            showMemory (dock, p);
            if (note.isNotEmpty())
                dock.note = note;
            dock.repaint();
        };

        // Sets the key at once, so a dock connected while the processor already holds an original
        // starts out right.
        showMemory (dock, p);
    }

    void connectResetPanel (RandomDock& panel, TalvOskaProcessor& p)
    {
        // The amount is ignored, since a reset has no strength.
        panel.onRoll = [&panel, &p] (const juce::StringArray& groups, float)
        {
            const auto note = resetGroups (p, groups);
            if (note.isNotEmpty())
                panel.note = note;
            panel.repaint();
        };
    }
}
