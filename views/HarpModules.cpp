/*
 * Describes the harp page's modules and works out what their menu does, without touching any
 * parameter itself. The module list for a sub-page feeds the hit test, whose index picks the
 * module for the menu, and the chosen item id then becomes a full set of values with its undo and
 * status texts. Nothing is kept between calls, so the caller must pass the same module and a
 * current switch value to each step.
 */
#include "HarpModules.h"

namespace talv::morvatek::ui
{
    std::vector<HarpModule> harpModules (int subPage, const HarpAreas& a)
    {
        using namespace HarpIndex;

        std::vector<HarpModule> m;
        // Hold, tempo and run lie in this area too but are not in the list, so RESET leaves them
        // alone.
        m.push_back ({ "THE HAND", a.hand,
                       { mode, rate, octaves, octDir, gate, swing, velMode, velocity, change, strum }, -1 });

        // Out-of-range pages are clamped: 7 acts as 3, and -1 as 0, which adds nothing to THE
        // HAND. Adding just the current page's modules matters because areas of different pages
        // overlap.
        switch (juce::jlimit (0, kHarpSubPages - 1, subPage))
        {
            case 1:
                m.push_back ({ "TIME", a.time, { rubber, rubberCycle, ratchetShape, ratchetFade }, -1 });
                m.push_back ({ "KEY", a.key, { key, scale }, -1 });
                // The switch is also among the parameters, so RESET returns it to its default
                // along with the rest.
                m.push_back ({ "ARC", a.arc,
                               { arcOn, arcBars, arcShape, arcDepth, arcOctaves, arcVelocity, arcGate, arcOrnaments },
                               arcOn });
                break;
            case 2:
                m.push_back ({ "TWO HANDS", a.hands, { handsOn, handsSplit, leftChannel, leftOctave }, handsOn });
                m.push_back ({ "CANON", a.canon,
                               { canonOn, canonDelay, canonInterval, canonInvert, canonChannel, canonVelocity },
                               canonOn });
                m.push_back ({ "OPEN", a.open, { openSource, openDepth }, -1 });
                break;
            case 3:
                m.push_back ({ "MIDI", a.midi, { channelIn, channelOut, lowKey, highKey, thru, clockOut }, -1 });
                break;
            default:
                break;
        }

        return m;
    }

    int harpModuleAt (const std::vector<HarpModule>& modules, juce::Point<int> p)
    {
        // The index is valid for this very list; a list built for another sub-page can hold a
        // different module there.
        for (size_t i = 0; i < modules.size(); ++i)
            if (modules[i].area.contains (p))
                return (int) i;

        return -1;
    }

    bool harpPageTakesPoint (int, int y)
    {
        return y >= 58;
    }

    std::vector<HarpMenuItem> harpModuleMenu (const HarpModule& module, float switchRaw)
    {
        std::vector<HarpMenuItem> items;

        // The 0.5 threshold must match the one in harpModuleChange, or the text would announce the
        // opposite of what the click does.
        if (module.onIndex >= 0)
            items.push_back ({ harpModuleSwitch, switchRaw > 0.5f ? "TURN OFF  (every setting stays)" : "TURN ON" });

        items.push_back ({ harpModuleReset, "RESET " + module.name + "  (one undo step)" });
        return items;
    }

    HarpModuleChange harpModuleChange (const HarpModule& module, int itemId, float switchRaw,
                                       const std::array<float, kHarpParamCount>& values)
    {
        // Starts from the current values, so parameters outside the change are handed back as they
        // came in.
        HarpModuleChange change;
        change.values = values;

        // The range check keeps a module without a switch (-1) from indexing the array; the id
        // then changes nothing.
        if (itemId == harpModuleSwitch && juce::isPositiveAndBelow (module.onIndex, kHarpParamCount))
        {
            const bool wasOn = switchRaw > 0.5f;
            change.acts = true;
            change.values[(size_t) module.onIndex] = wasOn ? 0.0f : 1.0f;
            change.stepLabel = module.name + (wasOn ? "  OFF" : "  ON");
            change.status = wasOn ? module.name + "  OFF  |  EVERY SETTING KEPT" : module.name + "  ON";
        }
        else if (itemId == harpModuleReset)
        {
            // The defaults go into a separate array first, so that just this module's entries are
            // copied over the current values.
            std::array<float, kHarpParamCount> defaults {};
            harpDefaults (defaults.data());

            for (int i : module.params)
                if (juce::isPositiveAndBelow (i, kHarpParamCount))
                    change.values[(size_t) i] = defaults[(size_t) i];

            change.acts = true;
            change.stepLabel = "RESET  " + module.name;
            change.status = "RESET  |  " + module.name + "  |  UNDO TAKES IT BACK";
        }

        // For an unmatched id, such as the 0 of a dismissed menu, acts is still false, the texts
        // are empty and values equals the input.
        return change;
    }
}
