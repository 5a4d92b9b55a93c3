#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

// One note of a ringer clip.
struct ClipNote
{
    double start = 0.0;    // beats from the start of the clip
    double length = 0.25;  // beats
    int32_t note = 60;
    int32_t velocity = 100;

    bool operator== (const ClipNote& o) const noexcept
    {
        return start == o.start && length == o.length && note == o.note && velocity == o.velocity;
    }
};

// The clip a ringer plays with the method CLIP.
struct RingerClip
{
    std::vector<ClipNote> notes;
    double beats = 0.0;    // 0 = not set

    bool operator== (const RingerClip& o) const { return notes == o.notes && beats == o.beats; }
};

// A ringer's own rhythm of up to 32 steps: 0 rest, 1 ring, 2 accent.
struct Card
{
    uint8_t step[32] = {};
    int32_t length = 1;

    bool operator== (const Card& o) const noexcept
    {
        if (length != o.length)
            return false;
        for (int i = 0; i < 32; ++i)
            if (step[i] != o.step[i])
                return false;
        return true;
    }
};

// The tower's material: town chords, clip bells, own cards, ringer clips and own touch.
struct TowerMaterial
{
    TowerMaterial();

    std::vector<std::vector<int>> town;
    std::vector<int> bells;
    Card cards[4];
    RingerClip ringerClips[4];
    std::string myTouch;

    bool operator== (const TowerMaterial& o) const;
};

namespace talv::morvatek
{
    constexpr int kLaneCount = 7;
    constexpr int kLaneSteps = 32;

    // The harp's seven lanes of 32 steps: NOTE, OCTAVE, VELOCITY, GATE, RATCHET, CHANCE, ORNAMENT.
    struct Material
    {
        Material();

        float lane[kLaneCount][kLaneSteps];

        bool operator== (const Material& o) const noexcept;
    };

    // Range, default and whether the lane holds whole numbers.
    struct LaneRange { float min, max, defaultValue; bool whole; };
    const LaneRange& laneRange (int lane) noexcept;
}

// Everything in a preset that is not a parameter.
struct Held
{
    juce::String presetName { "INIT" };
    int32_t factory = 0;
    TowerMaterial material;
    bool townFromClip = false;
    juce::String clip;
    talv::morvatek::Material lanes;
    juce::String harpClip;

    bool operator== (const Held& o) const;
};
