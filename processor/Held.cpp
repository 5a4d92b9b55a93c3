/*
 * Supplies the starting contents, lane ranges and comparisons of the state kept beside the
 * parameters. Held compares its parts through the operators of TowerMaterial and Material, so a
 * new field must be added to the matching operator to count as a difference.
 */
#include "Held.h"

// Four triads as MIDI notes: A minor, F, C and G major.
TowerMaterial::TowerMaterial()
    : town { { 57, 60, 64 }, { 53, 57, 60 }, { 48, 52, 55 }, { 55, 59, 62 } }
{
}

bool TowerMaterial::operator== (const TowerMaterial& o) const
{
    for (int r = 0; r < 4; ++r)
        if (! (cards[r] == o.cards[r]) || ! (ringerClips[r] == o.ringerClips[r]))
            return false;
    return town == o.town && bells == o.bells && myTouch == o.myTouch;
}

namespace talv::morvatek
{
    const LaneRange& laneRange (int lane) noexcept
    {
        // Rows follow the lane index; an outside lane gets the nearest row.
        static const LaneRange ranges[kLaneCount] = {
            { 0.0f, 12.0f, 0.0f, true },   // NOTE
            { -2.0f, 2.0f, 0.0f, true },   // OCTAVE
            { 0.0f, 1.0f, 0.75f, false },  // VELOCITY
            { 0.0f, 1.0f, 0.5f, false },   // GATE
            { 1.0f, 4.0f, 1.0f, true },    // RATCHET
            { 0.0f, 1.0f, 1.0f, false },   // CHANCE
            { 0.0f, 5.0f, 0.0f, true },    // ORNAMENT
        };
        return ranges[juce::jlimit (0, kLaneCount - 1, lane)];
    }

    Material::Material()
    {
        // The array has no initialiser, so its floats would be indeterminate without this loop.
        for (int l = 0; l < kLaneCount; ++l)
            for (int s = 0; s < kLaneSteps; ++s)
                lane[l][s] = laneRange (l).defaultValue;
    }

    bool Material::operator== (const Material& o) const noexcept
    {
        for (int l = 0; l < kLaneCount; ++l)
            for (int s = 0; s < kLaneSteps; ++s)
                if (lane[l][s] != o.lane[l][s])
                    return false;
        return true;
    }
}

bool Held::operator== (const Held& o) const
{
    return presetName == o.presetName && factory == o.factory && material == o.material
        && townFromClip == o.townFromClip && clip == o.clip && lanes == o.lanes && harpClip == o.harpClip;
}
