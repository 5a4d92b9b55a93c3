// A MIDI clip file as a user may drop it: any bytes in a ".mid" file, imported once for each use
// (town, bells, a ringer's card, a ringer's clip, the harp's lanes) into one processor in turn.
// A failed import changes nothing; the four tower uses agree on whether the file reads; a
// successful one is one undo step, changes only the part it names, and leaves that part within
// its bounds and every parameter finite and in range.

#include "FuzzSupport.h"

namespace
{
    using Use = TalvOskaProcessor::ClipUse;

    void checkTown (const TowerMaterial& m)
    {
        FUZZ_CHECK (m.town.size() >= 1 && m.town.size() <= 16);
        for (const auto& chord : m.town)
            FUZZ_CHECK (chord.size() <= 8);
    }

    void checkBells (const TowerMaterial& m)
    {
        FUZZ_CHECK (m.bells.size() >= 1 && m.bells.size() <= 8);
        for (size_t i = 1; i < m.bells.size(); ++i)
            FUZZ_CHECK (m.bells[i - 1] < m.bells[i]);
    }

    void checkCard (const Card& card)
    {
        bool any = false;
        for (int s = 0; s < 32; ++s)
        {
            FUZZ_CHECK (s < card.length || card.step[s] == 0);
            any = any || card.step[s] != 0;
        }
        FUZZ_CHECK (any);
    }

    void checkRingerClip (const RingerClip& clip)
    {
        FUZZ_CHECK (! clip.notes.empty() && clip.notes.size() <= 512);
        FUZZ_CHECK (clip.beats >= 4.0 && clip.beats <= 64.0);
    }

    void checkHarpLanes (TalvOskaProcessor& p)
    {
        for (int l = 0; l < 4; ++l)
        {
            const float length = p.harpRaw[HarpIndex::laneLengthBase + l]->load();
            FUZZ_CHECK (length >= 4.0f && length <= 32.0f && std::fmod (length, 4.0f) == 0.0f);
            FUZZ_CHECK (p.harpRaw[HarpIndex::laneOnBase + l]->load() == 1.0f);
        }
        FUZZ_CHECK (p.harpRaw[HarpIndex::lanesOn]->load() == 1.0f);
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;

    auto& p = fuzz::freshProcessor();
    p.loadFactoryPreset (7);   // material of its own, so that a change shows

    // The ringer and the harp's RATE (which sets the harp's step length) vary with the input.
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    const int ringer = (int) (hash % 4);
    auto* rate = p.harpParams[HarpIndex::rate];
    rate->setValueNotifyingHost (rate->convertTo0to1 ((float) ((hash >> 2) % 17)));
    // The parameter state writes its changes into the history later; write them now, so the
    // history starts empty (an operation writes what is pending as a step of its own first).
    p.flushParameterState();
    p.undoManager.clearUndoHistory();

    const auto file = fuzz::writeInput (juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                            .getChildFile ("clips").getChildFile ("FUZZ.mid"), data, size);

    int towerReads = -1;
    for (const auto use : { Use::town, Use::bells, Use::card, Use::ringer, Use::harpLanes })
    {
        const fuzz::Before before (p);
        const auto status = p.importClip (file, use, ringer);
        const bool failed = status.startsWith ("CLIP  |  FUZZ.mid  |  ");
        if (use != Use::harpLanes)
        {
            if (towerReads < 0)
                towerReads = failed ? 0 : 1;
            FUZZ_CHECK (towerReads == (failed ? 0 : 1));
        }

        if (failed)
        {
            FUZZ_CHECK (before.unchanged (p));
            continue;
        }

        fuzz::checkParameters (p);
        fuzz::checkHeld (p.held);
        FUZZ_CHECK (p.undoManager.getUndoDescriptions().size() == before.undo.size() + 1);

        // Apart from the part the use names, the held snapshot is as it was.
        Held expected = before.held;
        auto& m = p.held.material;
        switch (use)
        {
            case Use::town:
                checkTown (m);
                FUZZ_CHECK (p.held.townFromClip);
                expected.material.town = m.town;
                expected.townFromClip = true;
                expected.clip = p.held.clip;
                break;
            case Use::bells:
                checkBells (m);
                expected.material.bells = m.bells;
                expected.clip = p.held.clip;
                break;
            case Use::card:
                checkCard (m.cards[ringer]);
                expected.material.cards[ringer] = m.cards[ringer];
                expected.clip = p.held.clip;
                break;
            case Use::ringer:
                checkRingerClip (m.ringerClips[ringer]);
                expected.material.ringerClips[ringer] = m.ringerClips[ringer];
                expected.clip = p.held.clip;
                break;
            case Use::harpLanes:
                checkHarpLanes (p);
                for (int l = 0; l < 4; ++l)
                    std::copy (p.held.lanes.lane[l], p.held.lanes.lane[l] + 32, expected.lanes.lane[l]);
                FUZZ_CHECK (p.held.harpClip == "FUZZ");
                expected.harpClip = p.held.harpClip;
                break;
        }
        FUZZ_CHECK (p.held == expected);
        if (use != Use::harpLanes)
            FUZZ_CHECK (p.held.clip == "FUZZ");
    }
    return 0;
}
