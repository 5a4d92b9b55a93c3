/*
 * Turns parameter values and display blocks into what the editor shows, dims or redraws. Each
 * function works only from its arguments and keeps no state, so a caller passes fresh values each
 * time and applies the result itself. Switches passed as floats count as on above 0.5, while
 * choices are compared as whole numbers.
 */
#include "editor/ViewRules.h"
#include "processor/ParameterTables.h"

namespace ViewRules
{
    RingerShown ringerShown (int method, int card, float on)
    {
        constexpr int fire = 7, clipMethod = 8, euclidCard = 11;
        RingerShown s;
        // CLIP beats the card and EUCLID beats FIRE, so at most one flag is set: method 7 with
        // card 11 gives euclid alone, method 8 with card 11 gives clip alone.
        s.euclid = method != clipMethod && card == euclidCard;
        s.strum = method == fire && card != euclidCard;
        s.clip = method == clipMethod;
        s.alpha = on > 0.5f ? 1.0f : dimAlpha;
        return s;
    }

    BellsShown bellsShown (int input, float dayOn)
    {
        constexpr int chord = 1;
        if (input == chord)
            return { 1.0f, 1.0f };
        return { dayOn > 0.5f ? 1.0f : dimAlpha, dimAlpha };
    }

    Page page (int instrument, bool harpView)
    {
        Page p;
        if (instrument == 2)
        {
            p.showHarp = harpView;
            p.toggleVisible = true;
            p.toggleText = harpView ? "SEE THE TOWER" : "SEE THE HARP";
        }
        else if (instrument == 1)
        {
            p.showHarp = true;
            p.toggleText = "SEE THE TOWER";
        }
        else
        {
            p.showHarp = false;
            p.toggleText = "SEE THE HARP";
        }
        // Instrument 0 hides the harp but hands harpView back unchanged, so the choice made under
        // instrument 2 survives; instrument 1 forces it to true.
        p.harpView = instrument != 0 ? p.showHarp : harpView;
        return p;
    }

    bool statusExpired (bool hasText, bool learnArmed, juce::uint32 now, juce::uint32 shownAt)
    {
        // Shown at 4294967000 and read at 1000, the difference wraps to 1296, so the text stays.
        return hasText && ! learnArmed && (juce::uint32) (now - shownAt) > 5000u;
    }

    HarpShown harpShown (const float* v, bool ornamentLaneAtDefaults)
    {
        using namespace HarpIndex;
        auto on = [v] (int i) { return v[i] > 0.5f; };
        auto full = [] (bool b) { return b ? 1.0f : dimAlpha; };

        HarpShown s;
        s.strum = full ((int) v[mode] == HarpModeChoice::chord);
        s.velocity = full ((int) v[velMode] == 1);
        s.arc = full (on (arcOn));
        s.hands = full (on (handsOn));
        s.canon = full (on (canonOn));
        s.openDepth = full ((int) v[openSource] != OpenSourceChoice::off);
        const bool ornaments = on (lanesOn) && on (laneOnBase + 6) && ! ornamentLaneAtDefaults;
        const bool usesScale = ornaments || on (canonOn) || (on (arcOn) && on (arcOrnaments));
        s.scale = full (usesScale);
        const int harpScale = (int) v[HarpIndex::scale];
        // KEY can light only where SCALE does, and stays dim for the two scales named here.
        s.key = full (usesScale && harpScale != HarpScaleChoice::theChord && harpScale != HarpScaleChoice::chromatic);
        return s;
    }

    float laneLengthAlpha (float lanesOn, float laneOn)
    {
        return lanesOn > 0.5f && laneOn > 0.5f ? 1.0f : lengthSliderDimAlpha;
    }

    bool cardDisplayChanged (const RingerDisplay& before, const RingerDisplay& now)
    {
        return before.cardStep != now.cardStep || before.awake != now.awake;
    }

    bool townDisplayChanged (const TowerDisplay& before, const TowerDisplay& now)
    {
        return before.townChord != now.townChord || before.dayPosition != now.dayPosition;
    }
}
