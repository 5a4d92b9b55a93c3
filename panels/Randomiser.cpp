/*
 * Rolls new values for the ticked groups on plain arrays of tower and harp values and a Held
 * snapshot, then hands the result to the processor. rollGroups keeps the state to return to,
 * copies the current values and calls rollInto inside one edit of the held data. rollInto splits
 * the names into tower and harp groups; the tower half runs parameters, repairs and town in that
 * order, and the harp half sends each group to a lane roll or a HarpRoll method. They share one
 * random generator, so adding, dropping or moving a draw changes what a given seed produces.
 */
#include "panels/Randomiser.h"
#include "panels/RandomGroups.h"
#include "processor/TalvOskaProcessor.h"
#include "processor/StepNames.h"
#include "processor/ChoiceLists.h"
#include "engine/Harmony.h"
#include "engine/LaneFunctions.h"

#include <algorithm>
#include <cmath>

namespace talv::oska
{
    namespace
    {
        namespace T = TowerIndex;
        namespace H = HarpIndex;

        // Steps between the town's bars, in scale degrees.
        const int degreeWalk[6] = { 3, 4, -3, 2, 5, -2 };

        // Pools of choice indices of harp parameters.
        const int harpModePool[12] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };   // every mode but CHORD
        using Hr = HarpRateChoice;
        // A repeated entry is a weight: r16 fills three of the five places, so pick returns it
        // about 60 percent of the time. Removing a repeat changes the odds.
        const int harpRatePool[5] = { Hr::r32, Hr::r16t, Hr::r16, Hr::r16, Hr::r16 };
        using Rc = RubberCycleChoice;
        const int rubberCyclePool[5] = { Rc::beat, Rc::twoBeats, Rc::bar, Rc::bar, Rc::twoBars };
        using Ab = ArcBarsChoice;
        const int arcLengthPool[5] = { Ab::bar1, Ab::bars2, Ab::bars4, Ab::bars4, Ab::bars8 };
        using Od = OctaveDirectionChoice;
        // up holds two of four places and so comes up half the time. The pool must keep exactly
        // four entries, because topTwoBits accepts no other size.
        const int octaveDirectionPool[4] = { Od::up, Od::up, Od::down, Od::both };
        using As = ArcShapeChoice;
        const int arcShapePool[4] = { As::swell, As::rise, As::fall, As::breath };
        const int handsSplitPool[2] = { HandsSplitChoice::lowHigh, HandsSplitChoice::interlock };
        const int leftOctavePool[5] = { -2, -1, -1, 0, 1 };
        using Cd = CanonDelayChoice;
        const int canonDelayPool[9] = { Cd::step1, Cd::steps2, Cd::steps3, Cd::steps4, Cd::steps6, Cd::steps8,
                                        Cd::beat1, Cd::beats2, Cd::bar };
        using Ci = CanonIntervalChoice;
        const int canonIntervalPool[10] = { Ci::twoOctavesDown, Ci::octaveDown, Ci::fifthDown, Ci::fourthDown,
                                            Ci::thirdDown, Ci::unison, Ci::thirdUp, Ci::fourthUp, Ci::fifthUp,
                                            Ci::octaveUp };

        template <size_t N>
        float pick (const int (&pool)[N], juce::Random& random)
        {
            // nextInt (N) gives 0 to N - 1, and N is deduced from the array, so a pool can grow or
            // shrink without a separate count to update.
            return (float) pool[random.nextInt ((int) N)];
        }

        // Bits 31 and 30 of the generator's next value, or bit 31, as an index into a pool.
        float topTwoBits (const int (&pool)[4], juce::Random& random)
        {
            // The cast to unsigned comes before the shift: a negative int shifted right would
            // normally stay negative and index before the pool. Unsigned, the shift by 30 leaves 0
            // to 3.
            return (float) pool[(juce::uint32) random.nextInt() >> 30];
        }

        float topBit (const int (&pool)[2], juce::Random& random)
        {
            return (float) pool[(juce::uint32) random.nextInt() >> 31];
        }

        // Only steps inside the card's length count, so a card of length 4 whose one filled step
        // is at index 5 is empty.
        bool cardIsEmpty (const Card& card)
        {
            if (card.length <= 0)
                return true;
            // A length above 32 is cut to 32, which bounds the read of the step array.
            const int n = std::min ((int) card.length, 32);
            for (int i = 0; i < n; ++i)
                if (card.step[i] != 0)
                    return false;
            return true;
        }

        bool clipIsEmpty (const RingerClip& clip)
        {
            // Written as "not above zero" so that a NaN length also counts as empty, as do zero
            // and negative lengths.
            return clip.notes.empty() || ! (clip.beats > 0.0);
        }

        //==========================================================================================
        // Tower

        void rollTowerParameters (float* values, const juce::StringArray& towerGroups, float d, juce::Random& random)
        {
            const auto& specs = towerSpecs();
            for (int i = 0; i < kTowerParamCount; ++i)
            {
                const auto group = towerGroup (i);
                // A parameter with no group, or whose group is not ticked, is passed over before
                // any draw, so it uses up nothing from the generator.
                if (group.isEmpty() || ! towerGroups.contains (group))
                    continue;

                const auto& spec = specs[(size_t) i];
                const float old = values[i];

                switch (spec.kind)
                {
                    case ParamKind::boolean:
                    case ParamKind::choice:
                    {
                        // For switches and choices d is the chance of a new pick, not a distance.
                        // The second draw is taken only on a hit and may land on the old value:
                        // with four choices and d 0.5 the value really changes 37.5 percent of the
                        // time. The pick runs from 0 to max, so it relies on such parameters
                        // starting at 0.
                        const float draw = random.nextFloat();
                        if (d > draw)
                            values[i] = (float) random.nextInt ((int) spec.max + 1);
                        break;
                    }
                    case ParamKind::integer:
                    {
                        const float draw = random.nextFloat();
                        // The draw picks a target anywhere in the range and d says how much of the
                        // way to go. With range 0 to 10, old 4, draw 0.8 and d 0.5, the target is
                        // 8 and the result 6.
                        const int target = juce::roundToInt (spec.min + (spec.max - spec.min) * draw);
                        // Rounding can swallow a small move: at d 0.05 a target 9 steps away
                        // shifts the value by 0.45, which rounds back to the old number.
                        const int moved = juce::roundToInt (old + ((float) target - old) * d);
                        values[i] = juce::jlimit (spec.min, spec.max, (float) moved);
                        break;
                    }
                    case ParamKind::floating:
                    {
                        const float draw = random.nextFloat();
                        const float target = spec.min + (spec.max - spec.min) * draw;
                        // The same part-way move as for integers but without rounding, so even a
                        // small d shows. The clamp also pulls in an old value that lay outside the
                        // range.
                        values[i] = juce::jlimit (spec.min, spec.max, old + (target - old) * d);
                        break;
                    }
                    default:
                        break;
                }
            }
        }

        // What a roll must not leave behind: a silent tower, rates and octaves out of reach,
        // inaudible ringers, and cards, methods or a touch that point at material that is empty.
        void fixTowerAfterRoll (float* values, const TowerMaterial& material, const juce::StringArray& towerGroups)
        {
            // Done after a roll of whichever tower groups were ticked, even if RINGERS was not
            // among them, so the first ringer ends up on.
            values[T::ringer (0, T::rOn)] = 1.0f;

            for (int r = 0; r < 4; ++r)
            {
                if (towerGroups.contains ("RINGERS"))
                {
                    float& rate = values[T::ringer (r, T::rRate)];
                    float& octave = values[T::ringer (r, T::rOctave)];
                    float& velocity = values[T::ringer (r, T::rVelocity)];
                    // These limits are applied to the value as it stands, so a setting that was
                    // outside them before the roll is pulled in as well.
                    rate = juce::jlimit (2.0f, 8.0f, rate);
                    octave = juce::jlimit (-2.0f, 2.0f, octave);
                    velocity = std::max (velocity, 48.0f);
                }

                if (towerGroups.contains ("CARDS"))
                {
                    float& card = values[T::ringer (r, T::rCard)];
                    // Cards 12 and 13 are both checked against this ringer's own card in the
                    // material. Comparing floats with == works here because choices are stored as
                    // whole numbers.
                    if ((card == 12.0f || card == 13.0f) && cardIsEmpty (material.cards[r]))
                        card = 1.0f;   // TWILL
                }

                if (towerGroups.contains ("METHODS"))
                {
                    float& method = values[T::ringer (r, T::rMethod)];
                    if (method == 8.0f && clipIsEmpty (material.ringerClips[r]))
                        method = 2.0f;   // BOB
                }
            }

            if (towerGroups.contains ("METHODS") && values[T::touch] == 8.0f && material.myTouch.empty())
                values[T::touch] = 0.0f;   // OFF

            if (towerGroups.contains ("ROPE"))
                values[T::swing] = std::min (values[T::swing], 0.5f);
        }

        // A town from a clip keeps its chords and notes and only moves one note of a chord by an
        // octave; a move that would leave the MIDI range is skipped (its draws are still taken).
        void revoiceTown (std::vector<std::vector<int>>& town, float d, juce::Random& random)
        {
            for (auto& chord : town)
            {
                if (chord.empty())
                    continue;
                // d is the chance that a chord is touched at all. A chord that misses takes one
                // draw, one that hits takes two.
                if (! (random.nextFloat() < d))
                    continue;

                // front and back must be the lowest and highest notes for the move below. 60 64 67
                // becomes 64 67 72 when the lowest goes up, or 55 60 64 when the highest comes
                // down.
                std::sort (chord.begin(), chord.end());
                if (random.nextBool())
                {
                    if (chord.front() + 12 <= 127)
                        chord.front() += 12;
                }
                else if (chord.back() - 12 >= 0)
                {
                    chord.back() -= 12;
                }
                // The moved note may have passed the others, so the order is restored before the
                // chord is left.
                std::sort (chord.begin(), chord.end());
            }
        }

        // A new progression of 4 or 8 plain triads of the scale, walking the degrees, every root
        // in the octave from MIDI note 48 + key.
        std::vector<std::vector<int>> newTown (const float* values, juce::Random& random)
        {
            const int bars = random.nextFloat() >= 0.5f ? 8 : 4;
            const int key = (int) values[T::key];
            const int scale = (int) values[T::scale];
            const int32_t* row = chordScales[juce::jlimit (0, TowerScaleChoice::count - 1, scale)];

            std::vector<std::vector<int>> town;
            int a = 0;
            for (int bar = 0; bar < bars; ++bar)
            {
                // a wanders freely above and below zero, and C++ keeps the sign of the dividend in
                // %. From a = -3 the remainder is -3, and adding 7 gives degree 4, a valid column
                // of the scale row.
                int degree = a % 7;
                if (degree < 0)
                    degree += 7;
                // Taking the wrapped degree without adding octaves for the distance walked keeps
                // the roots from drifting up or down over eight bars.
                const int root = key + 48 + row[degree];

                ChordIntervals intervals;
                int rootPc = 0;
                chordForNote (intervals, root, key, scale, 0.0f, rootPc);

                std::vector<int> chord;
                // The intervals are added to the root, so the chord is stored as absolute MIDI
                // notes.
                for (int k = 0; k < intervals.count; ++k)
                    chord.push_back (root + intervals.interval[k]);
                town.push_back (std::move (chord));

                // Drawn after the last bar too, where the step is not used; skipping it there
                // would shift the draws that the harp groups take next.
                a += degreeWalk[random.nextInt (6)];
            }
            return town;
        }

        void rollTown (const float* values, Held& held, float d, juce::Random& random)
        {
            auto& town = held.material.town;
            // Only a non-empty town that came from a clip is revoiced. An empty one has nothing to
            // move, so it gets a new progression, in which d plays no part.
            if (held.townFromClip && ! town.empty())
                revoiceTown (town, d, random);
            else
                town = newTown (values, random);
        }

        //==========================================================================================
        // Harp

        struct HarpRoll
        {
            // Works directly on the caller's array and generator, and lives only for one group's
            // roll. h is the amount from 0 to 1, from which the chances and the jitter size below
            // are derived.
            float* values;
            juce::Random& random;
            float h;

            // The chances and the scale have floors, so a harp roll at h 0 can still change
            // settings. From h 0 to 1, p1 goes from 0.5 to 0.9, p2 from 0.35 to 1, p3 from 0.3 to
            // 1, p4 from 0.35 to 0.675 and s from 0.2 to 1.
            float p1() const { return 0.4f * h + 0.5f; }
            float p2() const { return 0.65f * h + 0.35f; }
            float p3() const { return 0.7f * h + 0.3f; }
            float p4() const { return 0.325f * h + 0.35f; }
            float s() const { return 0.8f * h + 0.2f; }

            bool below (float p) { return random.nextFloat() < p; }

            // old + (2r - 1) w, clamped to the narrower of the parameter's range and [lo, hi];
            // whole numbers rounded half away from zero.
            void jitter (int index, float w, float lo, float hi)
            {
                const auto& spec = harpSpecs()[(size_t) index];
                const float r = random.nextFloat();
                // 2r - 1 spreads the draw over -1 to 1. For octaves at h 0.5, w is 3 x 0.6 = 1.8;
                // old 2 and r 0.9 give 2 + 0.8 x 1.8 = 3.44, which is rounded to 3.
                float v = values[index] + (2.0f * r - 1.0f) * w;
                v = juce::jlimit (std::max (spec.min, lo), std::min (spec.max, hi), v);
                if (spec.kind == ParamKind::integer)
                    v = std::round (v);
                values[index] = v;
            }

            // A draw, then the jitter (with a draw of its own) unless the first is above P3.
            void upToP3 (int index, float w, float lo, float hi)
            {
                if (! (random.nextFloat() > p3()))
                    jitter (index, w, lo, hi);
            }

            // Two draws: the switch turns on below P1, and below P2 the pick is made.
            template <size_t N>
            void pair (int onIndex, int pickIndex, const int (&pool)[N])
            {
                // Both draws are taken before either is used, so the outcome of the switch does
                // not shift the draw for the pick. The switch is never turned off here, and the
                // pick may change while it stays off.
                const float r1 = random.nextFloat();
                const float r2 = random.nextFloat();
                if (r1 < p1())
                    values[onIndex] = 1.0f;
                if (r2 < p2())
                    values[pickIndex] = pick (pool, random);
            }

            // A hit tosses a fair coin for the new state, so the switch flips at half the rate of
            // p: 25 percent for p 0.5. At p 0 nothing changes, since a draw is never below zero.
            void coinBelow (int index, float p)
            {
                if (below (p))
                    values[index] = random.nextBool() ? 1.0f : 0.0f;
            }

            void mode()
            {
                if (below (p2()))
                    values[H::mode] = pick (harpModePool, random);
                // Here and in the other groups the jitter width is the span between the two limits
                // times s, so at full amount a value can travel from one end to the other.
                upToP3 (H::octaves, 3.0f * s(), 1.0f, 4.0f);
                if (below (p4()))
                    values[H::octDir] = topTwoBits (octaveDirectionPool, random);
            }

            void time()
            {
                if (below (p2()))
                    values[H::rate] = pick (harpRatePool, random);
                upToP3 (H::swing, 0.7f * s(), 0.0f, 0.7f);
                upToP3 (H::gate, 1.28f * s(), 0.12f, 1.4f);
                upToP3 (H::rubber, 1.4f * s(), -0.7f, 0.7f);
                if (below (p4()))
                    values[H::rubberCycle] = pick (rubberCyclePool, random);
                upToP3 (H::ratchetShape, 2.0f * s(), -1.0f, 1.0f);
                upToP3 (H::ratchetFade, 0.8f * s(), 0.0f, 0.8f);
                upToP3 (H::strum, s(), 0.0f, 1.0f);
            }

            void arc()
            {
                pair (H::arcOn, H::arcBars, arcLengthPool);
                if (below (p2()))
                    values[H::arcShape] = topTwoBits (arcShapePool, random);
                upToP3 (H::arcDepth, 0.7f * s(), 0.3f, 1.0f);
                // The casts give the list a single element type, int, for the index. Each of the
                // four switches takes its own draws.
                for (int index : { (int) H::arcOctaves, (int) H::arcVelocity, (int) H::arcGate, (int) H::arcOrnaments })
                    coinBelow (index, 0.5f * h);
            }

            void hands()
            {
                // The same two-draws-first pattern as pair, written out because the split pool has
                // two entries and goes through topBit.
                const float r1 = random.nextFloat();
                const float r2 = random.nextFloat();
                if (r1 < p1())
                    values[H::handsOn] = 1.0f;
                if (r2 < p2())
                    values[H::handsSplit] = topBit (handsSplitPool, random);
                if (below (p2()))
                    values[H::leftOctave] = pick (leftOctavePool, random);
            }

            void canon()
            {
                pair (H::canonOn, H::canonDelay, canonDelayPool);
                if (below (p2()))
                    values[H::canonInterval] = pick (canonIntervalPool, random);
                coinBelow (H::canonInvert, 0.4f * h);
                upToP3 (H::canonVelocity, 0.6f * s(), 0.35f, 0.95f);
            }
        };

        void rollHarpGroup (const juce::String& group, float* values, talv::morvatek::Material& lanes, float h,
                            juce::Random& random)
        {
            // Lane names are tried first. A lane roll gets the lanes as well as the values, as it
            // may change both; the other groups only touch the values.
            const int lane = laneIndex (group);
            if (lane >= 0)
            {
                randomiseLane (values, lanes, lane, h, random);
                return;
            }

            HarpRoll roll { values, random, h };
            if (group == "MODE")        roll.mode();
            else if (group == "TIME")   roll.time();
            else if (group == "ARC")    roll.arc();
            else if (group == "HANDS")  roll.hands();
            else if (group == "CANON")  roll.canon();
        }

        float finiteOrZero (float amount)
        {
            // Needed before the clamps: jlimit compares, and every comparison with NaN is false,
            // so NaN would pass through it. Infinity also becomes 0, not full amount.
            return std::isfinite (amount) ? amount : 0.0f;
        }
    }

    void rollInto (float* towerValues, float* harpValues, Held& held, const juce::StringArray& groups,
                   float amount, juce::Random& random)
    {
        amount = finiteOrZero (amount);
        // The tower roll only asks whether a group is contained, so the order of its names makes
        // no difference; the harp loop below does follow the order of its list.
        const auto towerGroups = keepListed (groups, towerGroupNames());
        const auto harpGroups = keepListed (groups, harpGroupNames());

        if (! towerGroups.isEmpty())
        {
            // Even AMOUNT 0 moves the tower a little.
            const float d = juce::jlimit (0.05f, 1.0f, amount);
            rollTowerParameters (towerValues, towerGroups, d, random);
            // The repairs run on the finished values, and the town comes last because newTown
            // reads key and scale from this array.
            fixTowerAfterRoll (towerValues, held.material, towerGroups);
            if (towerGroups.contains ("TOWN"))
                rollTown (towerValues, held, d, random);
        }

        // No floor as for the tower: the lowest chances are built into HarpRoll.
        const float h = juce::jlimit (0.0f, 1.0f, amount);
        for (const auto& group : harpGroups)
            rollHarpGroup (group, harpValues, held.lanes, h, random);
    }

    juce::String rollNote (const juce::StringArray& groups)
    {
        return "RANDOM  " + groups.joinIntoString (" ") + "   (KEY, SCALE, INPUT, TEMPO, HOLD AND CHANNELS NEVER CHANGE)";
    }

    juce::String rollGroups (TalvOskaProcessor& p, const juce::StringArray& groups, float amount)
    {
        // Leaves before the remembered states or the undo history are touched.
        if (keepListed (groups, towerGroupNames()).isEmpty() && keepListed (groups, harpGroupNames()).isEmpty())
            return {};

        auto& memory = p.randomMemory;

        // The ORIGINAL: what was set before the first roll since a preset load or a restore,
        // or what is set now when the ORIGINAL key brought it back.
        if (! memory.hasOriginal || memory.onOriginal)
        {
            // Must come before the roll, while the processor still holds the old state. On a
            // second and third roll in a row this block is skipped, so the original stays the one
            // from before the first.
            p.currentTowerValues (memory.originalTower);
            memory.hasOriginal = true;
            p.currentHarpValues (memory.originalHarp);
            memory.hasOriginalHarp = true;
            memory.originalHeld = p.held;
        }

        float towerValues[kTowerParamCount];
        float harpValues[kHarpParamCount];
        p.currentTowerValues (towerValues);
        p.currentHarpValues (harpValues);
        // Edits still waiting to be written belong to the step before this one.
        p.editHeld ("RANDOM  " + groups.joinIntoString (" "), [&] (Held& held)
        {
            // The lambda refers to the local arrays, and the code after it copies them, so
            // editHeld has to run it before returning. Applying the parameters in here keeps them
            // in the same step as the held data.
            rollInto (towerValues, harpValues, held, groups, amount, p.random);
            p.applyTowerValues (towerValues);
            p.applyHarpValues (harpValues);
        });

        std::copy (towerValues, towerValues + kTowerParamCount, memory.rollTower);
        std::copy (harpValues, harpValues + kHarpParamCount, memory.rollHarp);
        memory.rollHeld = p.held;
        // Without this the next roll would take the rolled state for a new original.
        memory.onOriginal = false;

        return rollNote (groups);
    }
}
