/*
 * Turns a clip file into tower material or harp lanes and records the result as one undo step.
 * Both paths read and check the file first, so a failure returns its message with held and the
 * parameters unchanged. After that they copy held, change it in place, gather the parameter values
 * that go with it, and call beginUndoStep, the apply method and addHeldStep in that order.
 */
#include "processor/TalvOskaProcessor.h"
#include "content/ClipImport.h"
#include "content/HarpClipImport.h"
#include "content/XmlText.h"
#include "engine/Harmony.h"

#include <cmath>

namespace
{
    // Must not exceed kLaneSteps, the size of each lane in held.lanes, or the copy loop in
    // importClipToHarp would write past the lane.
    constexpr int laneSteps = 32;

    juce::String failure (const juce::File& file, const juce::String& message)
    {
        return "CLIP  |  " + file.getFileName() + "  |  " + message;
    }

    constexpr const auto& tonicNames = PitchName::names;

    juce::String ringerLetter (int ringer)
    {
        // Expects a ringer already held to 0 to 3, which gives A to D: ringer 2 reads as C.
        return juce::String::charToString ((juce::juce_wchar) ('A' + ringer));
    }
}

juce::String TalvOskaProcessor::importClip (const juce::File& file, ClipUse use, int ringer)
{
    if (use == ClipUse::harpLanes)
        return importClipToHarp (file);

    // Indexes the four-element cards and ringerClips arrays below, so an outside value is pulled
    // to the nearest ringer: 7 becomes 3.
    ringer = juce::jlimit (0, 3, ringer);

    ClipReading clip;
    const auto error = readTowerClip (file, clip);
    if (error.isNotEmpty())
        return failure (file, error);

    // The copy has to come before the edits below: addHeldStep keeps it as the state undo returns
    // to, and the edited held as the one redo returns to.
    const auto before = held;
    float values[kTowerParamCount];
    // applyTowerValues takes the whole table, so it is filled with the current settings first;
    // entries that no case sets then keep theirs.
    currentTowerValues (values);

    juce::String suffix, status;
    auto& material = held.material;

    switch (use)
    {
        case ClipUse::town:
        {
            material.town = clipTownChords (clip);
            held.townFromClip = true;
            const auto key = clipKey (clip.notes);
            values[TowerIndex::key] = (float) key.tonic;
            const int scale = key.minor ? TowerScaleChoice::minor : TowerScaleChoice::major;
            values[TowerIndex::scale] = (float) scale;
            values[TowerIndex::townOn] = 1.0f;

            juce::StringArray names;
            for (const auto& chord : material.town)
                names.add (chordName (chord));

            suffix = " AS TOWN";
            // The chord count doubles as the bar count, so a town of 4 chords reads as 4 BARS.
            status = "TOWN  |  " + clip.name + "  |  " + juce::String ((int) material.town.size())
                   + " BARS  |  " + tonicNames[key.tonic]
                   + " " + TowerScaleChoice::names[scale]
                   + "  |  " + names.joinIntoString (" ");
            break;
        }

        case ClipUse::bells:
        {
            // Bells live in the held material alone; this case sets no entry of values.
            material.bells = clipBells (clip);
            juce::StringArray names;
            for (auto note : material.bells)
                names.add (noteName (note));
            suffix = " AS BELLS";
            status = "BELLS  |  " + clip.name + "  |  " + names.joinIntoString (" ");
            break;
        }

        case ClipUse::card:
        {
            material.cards[ringer] = clipCard (clip);
            values[TowerIndex::ringer (ringer, TowerIndex::rOn)] = 1.0f;
            values[TowerIndex::ringer (ringer, TowerIndex::rCard)] = 12.0f;
            suffix = " AS CARD";
            status = "CARD " + ringerLetter (ringer) + "  |  " + clip.name + "  |  "
                   + juce::String (material.cards[ringer].length) + " STEPS";
            break;
        }

        // harpLanes has already returned at the top, so in practice this branch serves ringer and
        // any value without a case of its own.
        case ClipUse::ringer:
        case ClipUse::harpLanes:
        default:
        {
            material.ringerClips[ringer] = clipRingerClip (clip);
            values[TowerIndex::ringer (ringer, TowerIndex::rOn)] = 1.0f;
            values[TowerIndex::ringer (ringer, TowerIndex::rMethod)] = 8.0f;
            values[TowerIndex::ringer (ringer, TowerIndex::rCard)] = 0.0f;
            values[TowerIndex::ringer (ringer, TowerIndex::rGate)] = 1.0f;
            suffix = " AS RINGER";
            const auto& kept = material.ringerClips[ringer];
            // Counts four beats to a bar: a clip of 6 beats shows as 1.5 BARS.
            status = "RINGER " + ringerLetter (ringer) + "  |  " + clip.name + "  |  "
                   + juce::String ((int) kept.notes.size()) + " NOTES, " + juce::String (kept.beats / 4.0, 1)
                   + " BARS  |  REVERSE AND RE-KEY BEND IT";
            break;
        }
    }

    held.clip = clip.name;

    // Opening the step first sends parameter changes still pending into the step before it. The
    // new values and the held swap then land together, so a single undo takes back both.
    beginUndoStep ("CLIP  " + clip.name + suffix);
    applyTowerValues (values);
    addHeldStep (before);
    return status;
}

juce::String TalvOskaProcessor::importClipToHarp (const juce::File& file)
{
    const float rawRate = harpRaw[HarpIndex::rate]->load();
    // The finite test comes before the cast because converting NaN or infinity to int is
    // undefined. The cast drops the fraction (7.9 gives 7), and the same index later picks the
    // rate's label for the status text.
    const int rateChoice = std::isfinite (rawRate) ? juce::jlimit (0, 16, (int) rawRate) : 5;
    const double stepBeats = harpClipStepBeats (rateChoice);

    const auto failure = [&file] (const juce::String& message)
    {
        return "CLIP  |  " + file.getFileName() + "  |  " + message;
    };

    std::vector<ClipNote> notes;
    const auto error = readHarpClipNotes (file, notes);
    if (error.isNotEmpty())
        return failure (error);

    HarpClipLanes lanes;
    if (! harpLanesFromNotes (std::move (notes), stepBeats, lanes))
        return failure ("NO NOTES IN IT");

    const auto before = held;
    float values[kHarpParamCount];
    currentHarpValues (values);

    // Lanes 0 to 3 are NOTE, OCTAVE, VELOCITY and GATE. All 32 steps are overwritten, whatever the
    // clip's length, while RATCHET, CHANCE and ORNAMENT keep their steps.
    for (int s = 0; s < laneSteps; ++s)
    {
        held.lanes.lane[0][s] = lanes.note[s];
        held.lanes.lane[1][s] = lanes.octave[s];
        held.lanes.lane[2][s] = lanes.velocity[s];
        held.lanes.lane[3][s] = lanes.gate[s];
    }

    values[HarpIndex::gate] = 1.0f;
    values[HarpIndex::lanesOn] = 1.0f;
    // Only the four lanes written above are switched on and given the clip's length; the other
    // three keep their own switch and length.
    for (int l = 0; l < 4; ++l)
    {
        values[HarpIndex::laneOnBase + l] = 1.0f;
        values[HarpIndex::laneLengthBase + l] = (float) lanes.length;
    }

    const auto name = nameOfFile (file);
    held.harpClip = name;

    beginUndoStep ("CLIP  " + name + " AS THE HARP'S LANES");
    applyHarpValues (values);
    addHeldStep (before);

    return "CLIP  |  " + name + "  |  " + juce::String (lanes.usedSteps) + " NOTES IN "
         + juce::String (lanes.length) + " STEPS OF " + harpSpecs()[(size_t) HarpIndex::rate].choices[rateChoice]
         + "  |  ITS SHAPE, ACCENTS AND LENGTHS ON THE HARP'S LANES; HOLD ANY CHORD";
}
