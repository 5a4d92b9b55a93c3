// One step of the harp: the chord change, the arc and OPEN BY, the pool of strings and the
// hand's path, FREEZE and REST, the lanes, the choice of string, and the playing of it as
// ornaments or ratchets with strum, each note routed to its hand.

#include "engine/HarpEngine.h"
#include "engine/HarpScales.h"
#include "engine/HarpStepRules.h"
#include "engine/ParamValues.h"
#include "engine/Harmony.h"
#include "processor/ParameterTables.h"

#include <climits>
#include <cmath>
#include <initializer_list>

namespace
{
    using Mode = HarpModeChoice;

    // The highest draws would round to 1.0f. Staying below 1 means that a chance of 1 passes the
    // test in playStep on any draw.
    constexpr float maxDrawFloat = 0.9999999f;

    float drawToFloat (uint32_t r) noexcept
    {
        return std::min ((float) ((double) r * (1.0 / 4294967296.0)), maxDrawFloat);
    }

    // Insertion sort, in place and without allocation, which suits the short arrays of a pool.
    void sortAscending (int32_t* a, int n) noexcept
    {
        for (int i = 1; i < n; ++i)
        {
            const int32_t x = a[i];
            int j = i - 1;
            while (j >= 0 && a[j] > x)
            {
                a[j + 1] = a[j];
                --j;
            }
            a[j + 1] = x;
        }
    }

    void sortPool (PoolString* a, int n) noexcept
    {
        for (int i = 1; i < n; ++i)
        {
            const PoolString x = a[i];
            int j = i - 1;
            while (j >= 0 && a[j].note > x.note)
            {
                a[j + 1] = a[j];
                --j;
            }
            a[j + 1] = x;
        }
    }
}

// What every note of one step shares on its way to a hand.
struct HarpEngine::StepContext
{
    const float* values;
    double d;
    int sample;
    // The history slot this step writes to, fixed here so that its notes are recorded together.
    int slot;
    // Semitones added after the hand's own octave. stepContext leaves it at 0 and playStep fills
    // it in.
    int shift;
    bool hands;
    // When set, the hands take turns by step; otherwise splitNote divides them by pitch.
    bool interlock;
    int splitNote;
    int leftOctave;
    int leftChannel;
    int channelOut;
};

// The cast keeps all 32 bits, so a negative int becomes the upper half of the range. The number
// and order of draws decide what later steps get, so an added or removed call changes the whole
// sequence after it.
uint32_t HarpEngine::draw() noexcept
{
    return (uint32_t) harpRandom.nextInt();
}

//==============================================================================
void HarpEngine::takeChord (int64_t u, double d, const float* v)
{
    const bool held = paramOn (v, HarpIndex::hold) || pedal;
    const HarpString* source = held ? heldKeys : keys;
    const int sourceCount = held ? heldCount : keyCount;

    // Notes are compared in order and velocities are not, so the same keys struck harder leave the
    // current chord in place.
    bool same = sourceCount == chordCount;
    for (int i = 0; same && i < sourceCount; ++i)
        same = source[i].note == chord[i].note;

    if (! same)
    {
        const int change = paramInt (v, HarpIndex::change, 0, ChangeChoice::count - 1);
        bool take = true;
        // Coming from silence counts as a restart whatever CHANGE says.
        bool restartHere = chordCount == 0 || change == ChangeChoice::restart;
        const bool waits = change == ChangeChoice::nextBeat || change == ChangeChoice::nextBar;
        // Only a new chord waits. When the source is empty the old chord is let go at once.
        if (! restartHere && waits && sourceCount > 0)
        {
            const double unit = change == ChangeChoice::nextBeat ? 1.0 : (double) numerator;
            // Compares the beat or bar of this step with that of the last one, on the straight
            // grid without SWING or RUBBER. With a bar of 4 and d = 0.25, step 15 at 3.75 is still
            // in bar 0 and waits, while step 16 at 4.0 is in bar 1 and takes the chord.
            if (lastStepNominal >= 0.0
                && std::floor ((double) u * d / unit + 1e-6) == std::floor (lastStepNominal / unit + 1e-6))
                take = false;   // the old chord plays on until the beat or bar turns
        }

        if (take)
        {
            std::copy (source, source + sourceCount, chord);
            chordCount = sourceCount;
            for (int i = 0; i < chordCount; ++i)
                chordNotes[i] = chord[i].note;
            // Makes playStep rebuild the pool. The restart flag below tells placeHand to begin at
            // the start of the path instead of near the last note.
            chordChanged = true;
            if (restartHere)
            {
                position = 0;
                currentString = 0;
                laneCounter = 0;
                stepsPlayed = 0;
                lastNote = -1;
                restart = true;
            }
        }
    }
    // Recorded whether or not the chord changed, because the next step's beat or bar test needs
    // it.
    lastStepNominal = (double) u * d;
}

void HarpEngine::buildPath (int mode)
{
    pathLength = harpPathFor (mode, poolCount, harpPath, kMaxPath);
}

void HarpEngine::placeHand (int oldPosition, int oldPathLength)
{
    if (restart)
    {
        position = 0;
        currentString = 0;
        return;
    }
    if (lastNote < 0 || pathLength <= 0)
    {
        position = 0;
        currentString = 0;
        return;
    }

    // The string nearest the last note, at about the same place along the path.
    const double rel = oldPathLength > 0 ? (double) oldPosition / (double) oldPathLength : 0.0;
    // A path may visit a string twice, so distance decides first and place along the path breaks
    // the tie. On the path 0 1 2 1, string 1 sits at 0.25 and 0.75; a hand that was three quarters
    // through takes the second visit.
    int best = 0;
    int bestDistance = INT_MAX;
    double bestPlace = 1.0e300;
    for (int j = 0; j < pathLength; ++j)
    {
        const int distance = std::abs (pool[harpPath[j]].note - lastNote);
        const double place = std::abs ((double) j / (double) pathLength - rel);
        if (distance < bestDistance || (distance == bestDistance && place < bestPlace))
        {
            best = j;
            bestDistance = distance;
            bestPlace = place;
        }
    }
    // An exact match has just sounded, so the hand goes on to the next entry. After a 64, strings
    // 60, 64 and 67 going up continue with 67; after a 65, the nearest string, 64, is played
    // itself.
    position = bestDistance == 0 ? (best + 1) % pathLength : best;
    currentString = std::clamp (harpPath[best], 0, std::max (poolCount - 1, 0));
}

void HarpEngine::buildPool (int extra, const float* v)
{
    // Both values are saved before buildPath overwrites the path length; placeHand needs them to
    // find the old relative place.
    const int oldPosition = position;
    const int oldPathLength = pathLength;
    const int mode = paramInt (v, HarpIndex::mode, 0, 12);

    const int n = std::clamp (paramInt (v, HarpIndex::octaves, 1, 4) + extra, 1, 6);
    int first = 0;
    switch (paramInt (v, HarpIndex::octDir, 0, OctaveDirectionChoice::count - 1))
    {
        // Down with 3 octaves covers -2 to 0. Both covers -1 to 1 with 3, but -2 to 1 with 4, so
        // an even count leans downwards.
        case OctaveDirectionChoice::down: first = 1 - n; break;
        case OctaveDirectionChoice::both: first = -(n / 2); break;
        default:                          first = 0; break;
    }

    poolCount = 0;
    for (int o = first; o < first + n; ++o)
    {
        for (int c = 0; c < chordCount; ++c)
        {
            const int x = chord[c].note + 12 * o;
            if (x < 0 || x > 127)
                continue;
            // A note reached from two octaves or keys becomes one string, and the first to arrive
            // keeps its velocity. Strings beyond kMaxStrings are left out.
            bool present = false;
            for (int i = 0; i < poolCount && ! present; ++i)
                present = pool[i].note == x;
            if (present || poolCount >= kMaxStrings)
                continue;
            pool[poolCount++] = { x, chord[c].velocity, o == 0 };
        }
    }
    // ORDER keeps the chord's own sequence, octave after octave.
    if (mode != Mode::order)
        sortPool (pool, poolCount);

    sortedCount = poolCount;
    for (int i = 0; i < poolCount; ++i)
        sortedPool[i] = pool[i].note;
    // This copy is ascending even in ORDER mode, because the canon mirror, the split note and the
    // note roles read its middle and its ends.
    sortAscending (sortedPool, sortedCount);
    rootPc = harpChordRoot (chordNotes, chordCount);

    buildPath (mode);
    placeHand (oldPosition, oldPathLength);
    // Remembered so that playStep rebuilds when the octave count differs. The flags are cleared
    // last, since placeHand still reads restart.
    extraOctaves = extra;
    chordChanged = false;
    restart = false;
}

//==============================================================================
void HarpEngine::playHand (const StepContext& c, int offset, int note, int velocity, int length)
{
    // The split looks at the note before any shift, so an octave lane does not move a string to
    // the other hand. In interlock the odd steps go left.
    const bool left = c.hands && (c.interlock ? (stepsPlayed & 1) != 0 : note < c.splitNote);
    int x = note;
    int channel = c.channelOut;
    int kind = 0;
    if (left)
    {
        x += c.leftOctave * 12;
        channel = c.leftChannel;
        kind = 1;
    }
    // Clamped once, after both moves: a left-hand 60 with octave -1 and shift 12 comes out as 60
    // again.
    x = std::clamp (x + c.shift, 0, 127);

    emit (c.sample + offset, x, velocity, channel, length, kind, c.values, c.d);

    // The note is stored after routing, with start and length as fractions of the step, so a
    // replay fits a step of another length. Canon copies are not stored, as emit makes them anew.
    // Notes beyond kHistoryNotes sound but are not recorded.
    auto& count = historyNotes[c.slot];
    if (count < kHistoryNotes)
        history[c.slot][count++] = { x, velocity, channel, (float) offset / (float) stepSamples,
                                     (float) length / (float) stepSamples, left };
}

//==============================================================================
// A step, in the order its parts run: its length, the chord, the arc and OPEN BY, the pool,
// an empty step, the scale, REST, FREEZE, the lanes, the three draws, a silent gate, the
// choice of note, chance, and the playing with ornaments or ratchets.
void HarpEngine::playStep (int64_t u, int s, double d, double nextTime, const float* v)
{
    // The step's length in samples gets the same 1e-6 guard as the step positions, so that it
    // does not depend on where the blocks fall.
    const double beat = beatAt (s);
    // Measured from where the step really sounds to the next one, so a late catch gets a shorter
    // step. The minimum of 8 also keeps the divisions in playHand away from zero.
    stepSamples = (int) std::clamp (std::floor ((nextTime - beat) * samplesPerBeat + 1e-6), 8.0, 1.0e9);

    takeChord (u, d, v);

    const bool arcOn = paramOn (v, HarpIndex::arcOn);
    runArc (beat, arcOn, v);
    openAmount = harpOpenAmount (paramInt (v, HarpIndex::openSource, 0, 3), lastVelocity, pressure, modWheel,
                                 paramFloat (v, HarpIndex::openDepth, 0.0f, 1.0f));
    const int extra = harpExtraOctaves (arcOn && paramOn (v, HarpIndex::arcOctaves), arcAmount, openAmount);
    if (chordChanged || extra != extraOctaves)
        buildPool (extra, v);

    if (poolCount == 0)
    {
        rememberEmptyStep (u, s, nextTime);
        return;
    }
    emptyStepIndex = -1;

    // This must follow buildPool, which sets rootPc: a key value above 11 takes the chord's root
    // as the key.
    const int keyValue = paramInt (v, HarpIndex::key, 0, 12);
    scalePitchClasses (scaleMask, keyValue > 11 ? rootPc : keyValue,
                       paramInt (v, HarpIndex::scale, 0, HarpScaleChoice::count - 1), chordNotes, chordCount);

    // REST lifts the hand; the lanes go on.
    const bool reverse = paramOn (v, HarpIndex::reverse);
    if (paramOn (v, HarpIndex::rest))
    {
        // Ending the freeze here means that a FREEZE still on after the rest takes a new anchor.
        // The rest itself fills no history slot.
        frozen = false;
        finishStep (reverse, false);
        return;
    }

    // FREEZE replays the last steps; the lanes, the history and the hand stand still.
    if (paramOn (v, HarpIndex::freeze) && historyCount > 0)
    {
        replayFrozen (s, d, v);
        return;
    }
    frozen = false;

    const HarpLaneStep lane = readLanes (v);

    // Three draws on every step that gets here.
    const uint32_t r1 = draw();
    // The first draw decides chance, the second the arc's ornament, the third the ratchets. They
    // are taken even when unused, so turning one of these features on does not shift the numbers
    // of later steps. WALK and RANDOM may take a fourth.
    const uint32_t r2 = draw();
    const uint32_t r3 = draw();

    // A gate at zero rests without moving the hand.
    if (lane.gate <= 0.001f)
    {
        // readLanes has emptied the slot, so counting it lets FREEZE replay this step as silence.
        finishStep (reverse, true);
        return;
    }

    ChosenNotes chosen;
    // The choice comes before the chance test because choosing is what moves the hand along its
    // path.
    chooseNotes (chosen, lane.noteRole, reverse, v);

    // Chance: a missed step still moves the hand.
    if (lane.chance <= drawToFloat (r1))
    {
        if (chosen.single)
            lastNote = chosen.notes[0];
        finishStep (reverse, true);
        return;
    }

    StepContext c = stepContext (s, d, v);
    c.shift = lane.octaveShift + (paramOn (v, HarpIndex::octUp) ? 12 : 0) - (paramOn (v, HarpIndex::octDown) ? 12 : 0);

    // The lane's ornament has priority; the arc may add one only where the lane has none.
    int ornament = lane.ornament;
    if (ornament == HarpOrnament::none && arcOn && paramOn (v, HarpIndex::arcOrnaments))
        ornament = harpArcOrnament (drawToFloat (r2), arcAmount);
    const int ratchets = harpOpenRatchets (lane.ratchets, openAmount, drawToFloat (r3));

    playChosen (c, chosen, lane, ornament, ratchets, arcOn);

    if (chosen.single)
    {
        // Updated after playing, so a passing ornament still saw the direction from before this
        // step. A repeated note keeps the old direction.
        if (lastNote >= 0 && chosen.notes[0] != lastNote)
            direction = chosen.notes[0] > lastNote ? 1 : -1;
        lastNote = chosen.notes[0];
    }
    finishStep (reverse, true);
}

//==============================================================================
void HarpEngine::runArc (double beat, bool arcOn, const float* v)
{
    if (! arcOn)
    {
        arcAmount = 0.0f;
        arcPhase = -1.0f;
        return;
    }
    const auto arc = harpArcAt (beat, numerator, paramInt (v, HarpIndex::arcBars, 0, 3),
                                paramInt (v, HarpIndex::arcShape, 0, 3),
                                paramFloat (v, HarpIndex::arcDepth, 0.0f, 1.0f));
    arcAmount = arc.amount;
    arcPhase = arc.phase;
}

void HarpEngine::rememberEmptyStep (int64_t u, int s, double nextTime)
{
    // No strings: the step is remembered for a late catch and the lanes start over.
    emptyStepIndex = u;
    // Counted from samplesBefore rather than the block alone, so the position still holds in a
    // later block.
    emptyStepSample = samplesBefore + s;
    emptyStepNext = nextTime;
    laneCounter = 0;
    stepsPlayed = 0;
}

void HarpEngine::finishStep (bool reverse, bool countHistory)
{
    if (countHistory)
    {
        // historySlot is the slot the next step will write; the one before it holds the newest
        // finished step.
        historySlot = (historySlot + 1) % kHistorySlots;
        historyCount = std::min (historyCount + 1, kHistorySlots);
    }
    laneCounter += reverse ? -1 : 1;
    ++stepsPlayed;
}

void HarpEngine::replayFrozen (int s, double d, const float* v)
{
    if (! frozen)
    {
        frozen = true;
        freezeAnchor = historySlot;
        freezeCount = 0;
    }
    // playStep calls this only with some history, which keeps the upper bound at 1 or more, as
    // std::clamp needs.
    const int len = std::clamp (paramInt (v, HarpIndex::freezeLength, 1, 8), 1, std::min (historyCount, kHistorySlots));
    // Walks the last len slots from oldest to newest. With the anchor at 5 and a length of 4 it
    // plays 1, 2, 3, 4 and then 1 again; the second modulo wraps slots that fall below 0.
    const int slot = (((freezeAnchor - len + freezeCount % len) % kHistorySlots) + kHistorySlots) % kHistorySlots;
    freezeCount = (freezeCount + 1) % 840;   // 840 is a multiple of every length 1..8
    for (int i = 0; i < historyNotes[slot]; ++i)
    {
        // Goes to emit and not playHand, because the stored note already has its octave, shift and
        // channel.
        const StepRecord& r = history[slot][i];
        emit (s + (int) (r.start * (float) stepSamples), r.note, r.velocity, r.channel,
              std::max ((int) (r.length * (float) stepSamples), 8), r.leftHand ? 1 : 0, v, d);
    }
}

HarpLaneStep HarpEngine::readLanes (const float* v)
{
    laneCounterAtStep = laneCounter;
    // Emptied before any note is added, so a reused slot does not keep notes of an older step.
    historyNotes[historySlot] = 0;

    const bool lanesOn = paramOn (v, HarpIndex::lanesOn);
    bool on[talv::morvatek::kLaneCount];
    int length[talv::morvatek::kLaneCount];
    for (int i = 0; i < talv::morvatek::kLaneCount; ++i)
    {
        on[i] = lanesOn && paramOn (v, HarpIndex::laneOnBase + i);
        length[i] = paramInt (v, HarpIndex::laneLengthBase + i, 1, 32);
    }
    return harpLaneStep (liveLanes, on, length, laneCounter, paramOn (v, HarpIndex::fill));
}

HarpEngine::StepContext HarpEngine::stepContext (int s, double d, const float* v) const
{
    return {
        v, d, s, historySlot,
        0,
        paramOn (v, HarpIndex::handsOn),
        paramInt (v, HarpIndex::handsSplit, 0, 1) == HandsSplitChoice::interlock,
        sortedPool[sortedCount / 2],
        paramInt (v, HarpIndex::leftOctave, -2, 2),
        paramInt (v, HarpIndex::leftChannel, 1, 16),
        paramInt (v, HarpIndex::channelOut, 1, 16)
    };
}

//==============================================================================
void HarpEngine::chooseNotes (ChosenNotes& chosen, int noteRole, bool reverse, const float* v)
{
    const int n = poolCount;
    chosen.count = 0;
    chosen.single = true;
    chosen.passingTarget = -1;
    // True when the mode picks the note and false when the role lane does. A role note leaves the
    // path position and the walking string where they are.
    chosen.handsChoice = noteRole == 0;

    if (noteRole != 0)
    {
        const int x = harpRoleNote (noteRole, sortedPool, sortedCount, rootPc, lastKey, lastNote);
        // A role note may lie off the pool, so it borrows the velocity of the nearest string.
        const int nearest = harpNearestString (n, x, [this] (int i) { return pool[i].note; });
        chosen.notes[0] = x;
        chosen.velocities[0] = pool[nearest].velocity;
        chosen.count = 1;
        return;
    }

    const int mode = paramInt (v, HarpIndex::mode, 0, 12);
    // A chord sets single to false, so lastNote and the direction stay as they were. REVERSE turns
    // its order, and with it the strum.
    if (mode == Mode::chord)
    {
        chosen.single = false;
        for (int i = 0; i < n; ++i)
        {
            const int j = reverse ? n - 1 - i : i;
            chosen.notes[chosen.count] = pool[j].note;
            chosen.velocities[chosen.count++] = pool[j].velocity;
        }
        return;
    }

    const int index = mode == Mode::walk     ? walkString()
                    : mode == Mode::random ? randomString()
                                           : pathString (reverse, chosen);
    // Kept for WALK and the path modes too, so a switch to RANDOM does not begin by repeating the
    // string just chosen.
    lastRandom = index;
    chosen.notes[0] = pool[index].note;
    chosen.velocities[0] = pool[index].velocity;
    chosen.count = 1;
}

int HarpEngine::walkString()
{
    const int n = poolCount;
    currentString = std::clamp (currentString, 0, n - 1);
    if (n >= 2)
    {
        const uint32_t r4 = draw();
        int step = ((r4 >> 30) & 1) != 0 ? 1 : -1;
        // At either end the step turns round: from string 2 of 3, a step up becomes a step down to
        // string 1. Two strings therefore alternate.
        if (currentString + step < 0 || currentString + step >= n)
            step = -step;
        currentString += step;
    }
    return std::clamp (currentString, 0, n - 1);
}

int HarpEngine::randomString()
{
    const int n = poolCount;
    const uint64_t r4 = draw();
    if (n >= 2 && lastRandom >= 0 && lastRandom < n)
    {
        // Never the same string twice running.
        int index = (int) ((r4 * (uint64_t) (n - 1)) >> 32);
        // The draw picks among n - 1 strings, and stepping over the last one spreads them around
        // it. With 4 strings, last string 1 and a draw at half range, the pick is 1, which becomes
        // 2.
        if (index >= lastRandom)
            ++index;
        return index;
    }
    return (int) ((r4 * (uint64_t) std::max (n, 1)) >> 32);
}

int HarpEngine::pathString (bool reverse, ChosenNotes& chosen)
{
    const int n = poolCount;
    const int pl = std::max (pathLength, 1);
    // position names the entry to play now; it is wrapped first because the path may have changed
    // length, and moved on afterwards. In reverse, 0 on a path of 3 goes to 2.
    position = ((position % pl) + pl) % pl;
    const int index = std::clamp (harpPath[position], 0, n - 1);
    position = (((position + (reverse ? -1 : 1)) % pl) + pl) % pl;
    // The string after this one, which a passing ornament leads towards.
    chosen.passingTarget = pool[std::clamp (harpPath[position], 0, n - 1)].note;
    return index;
}

//==============================================================================
void HarpEngine::playChosen (const StepContext& c, const ChosenNotes& chosen, const HarpLaneStep& lane,
                             int ornament, int ratchets, bool arcOn)
{
    const float* v = c.values;
    HarpArcFactors factors;
    if (arcOn)
        factors = harpArcFactors (arcAmount, paramFloat (v, HarpIndex::arcDepth, 0.0f, 1.0f),
                                  paramOn (v, HarpIndex::arcVelocity), paramOn (v, HarpIndex::arcGate));

    // The neutral lane value of 0.5 doubles to 1 and leaves GATE as set. A ratio above 1 lets the
    // note ring into the next step.
    const double gateRatio = 2.0 * lane.gate * paramFloat (v, HarpIndex::gate, 0.05f, 2.0f) * factors.gate;
    const int gateSamples = std::max ((int) std::min (gateRatio * stepSamples, 1.0e9), 8);
    const bool fixedVelocity = paramInt (v, HarpIndex::velMode, 0, 1) == 1;
    const int fixed = paramInt (v, HarpIndex::velocity, 1, 127);
    auto baseOf = [&] (int i) { return fixedVelocity ? fixed : chosen.velocities[i]; };
    auto mainVelocity = [&] (int base, double fade)
    {
        // The neutral lane value of 0.75 gives a factor of 1. A base of 100 with the lane at 0.6
        // comes to 80. At least 1 is kept, since a note-on with velocity 0 means note-off.
        return std::clamp (roundHalfEven ((double) base * lane.velocity / 0.75 * factors.velocity * fade), 1, 127);
    };

    // An ornament replaces the ratchets of a single note. A chord takes no ornament and goes on to
    // the ratchets below.
    if (ornament != HarpOrnament::none && chosen.single)
    {
        const int key = chosen.notes[0];
        const int main = mainVelocity (baseOf (0), 1.0);
        const int soft = std::max (roundHalfEven (main * 0.82), 1);
        int lower = 0, upper = 127;
        harpScaleNeighbours (scaleMask, key, lower, upper);

        int passingNote = key;
        if (ornament == HarpOrnament::passing)
        {
            const int dir = harpPassingDirection (direction, chosen.handsChoice, chosen.passingTarget, key);
            passingNote = transposeInScale (paramInt (v, HarpIndex::key, 0, 12), rootPc,
                                            paramInt (v, HarpIndex::scale, 0, HarpScaleChoice::count - 1),
                                            chordNotes, chordCount, key, dir);
        }

        HarpOrnamentNote notes[5];
        const int count = harpOrnamentNotes (notes, ornament, key, lower, upper, passingNote, main, soft,
                                             stepSamples, gateSamples);
        for (int i = 0; i < count; ++i)
            playHand (c, notes[i].offset, notes[i].note, notes[i].velocity, notes[i].length);
        return;
    }

    // Ratchets: R notes (a chord strummed) spread over the step by RATCHET SHAPE, fading by
    // RATCHET FADE.
    const float I = (float) stepSamples;
    // Shape 1 gives exponent 0.5, so four ratchets start at 0, 0.5, 0.71 and 0.87 of the step and
    // speed up. Shape -1 gives 2, with starts at 0, 0.06, 0.25 and 0.56, and they slow down.
    const double e = std::pow (2.0, -(double) paramFloat (v, HarpIndex::ratchetShape, -1.0f, 1.0f));
    const double fade = paramFloat (v, HarpIndex::ratchetFade, 0.0f, 1.0f);
    const bool strum = ! chosen.single && chosen.handsChoice;
    const double strumAmount = paramFloat (v, HarpIndex::strum, 0.0f, 1.0f);
    const int R = ratchets;
    for (int i = 0; i < R; ++i)
    {
        const int start = (int) (std::pow ((double) i / R, e) * I);
        const int end = (int) (std::pow ((double) (i + 1) / R, e) * I);
        // A single note keeps its full gate. Repeats are held to 92 percent of their gap so that
        // each ends before the next begins, unless the minimum of 8 samples is longer.
        const int length = R == 1 ? gateSamples : std::max ((int) ((end - start) * std::min (gateRatio, 0.92)), 8);
        const double spread = strum ? (end - start) * strumAmount * 0.5 : 0.0;
        const double fadeFactor = 1.0 - i * fade / R;
        for (int j = 0; j < chosen.count; ++j)
        {
            // A strum covers up to half the gap: with a gap of 1200 and full STRUM, three notes
            // start at 0, 200 and 400. The delay is taken off the length below, so the notes end
            // together.
            const int late = strum ? (int) (j * spread / chosen.count) : 0;
            playHand (c, start + late, chosen.notes[j], mainVelocity (baseOf (j), fadeFactor),
                      std::max (length - late, 8));
        }
    }
}
