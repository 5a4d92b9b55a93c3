/*
 * Checks how a MIDI clip becomes step lanes for the harp, first as plain data and then through a
 * whole processor. The HarpClipLanes tests hand ClipNote lists, timed in beats, to
 * harpLanesFromNotes() and read back places, octaves, velocities, gates and pattern length. The
 * HarpClipImport tests write small MIDI files into a temporary home, set the rate first because it
 * decides the step size, and then compare the returned message, p.held and the parameters. They
 * also cover undo, and failed imports that must leave p.held and the undo history as they were.
 */
#include "content/HarpClipImport.h"
#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"
#include "support/MidiTestWriter.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using miditest::Bytes;
using miditest::Track;

namespace
{
    // In beats, so 0.25 is a quarter of a beat and a bar of four beats holds 16 steps.
    constexpr double sixteenth = 0.25;

    ClipNote n (double start, double length, int note, int velocity = 100)
    {
        ClipNote c;
        c.start = start;
        c.length = length;
        c.note = note;
        c.velocity = velocity;
        return c;
    }

    HarpClipLanes lanesOf (std::vector<ClipNote> notes, double step = sixteenth)
    {
        HarpClipLanes out;
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE (harpLanesFromNotes (std::move (notes), step, out));
        return out;
    }

    // home is declared before p, so it is built first and is destroyed only after the processor is
    // gone.
    struct HarpClipImport : ::testing::Test
    {
        TempHome home;
        TalvOskaProcessor p;

        // getValue() is normalised to 0..1; converting it back lets tests compare real units, such
        // as 12 steps.
        float harp (int i) const { return p.harpParams[i]->convertFrom0to1 (p.harpParams[i]->getValue()); }

        void setRate (int choice)
        {
            auto* param = p.harpParams[HarpIndex::rate];
            param->setValueNotifyingHost (param->convertTo0to1 ((float) choice));
        }

        juce::File save (const juce::String& name, const Bytes& bytes)
        {
            return miditest::save (home.dir().getChildFile (name), bytes);
        }
    };
}

TEST (HarpClipLanes, StepsLengthAndStart)
{
    // A bar of sixteenths fills 16 steps; one more note on the next bar's first sixteenth makes 20.
    std::vector<ClipNote> riff;
    for (int i = 0; i < 16; ++i)
        riff.push_back (n (i * 0.25, 0.25, 60));
    auto lanes = lanesOf (riff);
    EXPECT_EQ (lanes.length, 16);
    EXPECT_EQ (lanes.usedSteps, 16);
    riff.push_back (n (4.0, 0.25, 60));
    lanes = lanesOf (riff);
    // The last note is on step 16, so 17 steps are needed, and the length rounds up to a multiple
    // of four: 20. The 16 steps above needed no rounding.
    EXPECT_EQ (lanes.length, 20);
    EXPECT_EQ (lanes.gate[16], 0.5f);
    for (int s = 17; s < 20; ++s)
        EXPECT_EQ (lanes.gate[s], 0.0f) << s;   // rests inside the pattern
    EXPECT_EQ (lanes.gate[20], 0.5f);           // beyond it, the default

    // At 1/64 only the first two beats fit in 32 steps.
    lanes = lanesOf (riff, harpClipStepBeats (0));
    // A step is now 1/16 beat, so the sixteenths land on steps 0, 4, up to 28. That makes 8 used
    // steps, and 29 rounds up to 32.
    EXPECT_EQ (lanes.usedSteps, 8);
    EXPECT_EQ (lanes.length, 32);

    // A clip that starts on beat 3 of its bar (here its fifth bar) starts at step 8.
    lanes = lanesOf ({ n (18.0, 0.25, 60), n (18.5, 0.25, 62) });
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ (lanes.gate[s], 0.0f) << s;
    EXPECT_EQ (lanes.note[8], 1.0f);
    EXPECT_EQ (lanes.note[10], 2.0f);
    // Steps are counted from the start of the bar, beat 16: (18.5 - 16) / 0.25 = 10. The leading
    // rests count towards the length, so 11 steps round up to 12.
    EXPECT_EQ (lanes.length, 12);

    // Two notes on one step: the higher one stays, whichever comes first.
    for (auto order : { std::vector<ClipNote> { n (0, 0.25, 64, 40), n (0, 0.25, 67, 120), n (0.25, 0.25, 60) },
                        std::vector<ClipNote> { n (0, 0.25, 67, 120), n (0, 0.25, 64, 40), n (0.25, 0.25, 60) } })
    {
        lanes = lanesOf (order);
        // The dropped pitch gets no place of its own. If 60, 64 and 67 all counted, the top note
        // would be 6, as in the triad case of the next test.
        EXPECT_EQ (lanes.note[0], 2.0f);
        EXPECT_EQ (lanes.usedSteps, 2);
    }

    HarpClipLanes none;
    EXPECT_FALSE (harpLanesFromNotes ({}, sixteenth, none));
    EXPECT_EQ (harpClipStepBeats (16), 4.0);
    EXPECT_EQ (harpClipStepBeats (5), 0.25);
}

TEST (HarpClipLanes, NotePlacesAndOctaves)
{
    struct Case { const char* what; std::vector<int> pitches; std::vector<float> note, octave; };
    // The lowest pitch takes place 1. With three or more distinct pitches the highest takes 6, and
    // those between count up from 2 but stop at 5, so two may share it. Spans above twelve fold
    // into one octave over the lowest note first: 73 over 60 becomes 61 with octave 1. In the last
    // folding case 88 lies 40 above 48, which is three octaves and 4 semitones; the octave stops
    // at 2 and the place is shared with 64, also 4 semitones up once folded.
    const Case cases[] = {
        { "triad", { 60, 64, 67 }, { 1, 2, 6 }, { 0, 0, 0 } },
        { "two pitches", { 60, 62, 60, 62 }, { 1, 2, 1, 2 }, { 0, 0, 0, 0 } },
        { "one pitch", { 55, 55, 55 }, { 1, 1, 1 }, { 0, 0, 0 } },
        { "seven pitches", { 60, 62, 64, 65, 67, 69, 71 }, { 1, 2, 3, 4, 5, 5, 6 }, { 0, 0, 0, 0, 0, 0, 0 } },
        { "span of twelve keeps pitches", { 60, 72, 64 }, { 1, 6, 2 }, { 0, 0, 0 } },
        { "span of thirteen folds", { 60, 73, 64 }, { 1, 2, 6 }, { 0, 1, 0 } },
        { "at most two octaves up", { 48, 64, 88 }, { 1, 2, 2 }, { 0, 1, 2 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<ClipNote> notes;
        for (size_t i = 0; i < c.pitches.size(); ++i)
            notes.push_back (n ((double) i * 0.25, 0.25, c.pitches[i]));
        const auto lanes = lanesOf (notes);
        for (size_t i = 0; i < c.pitches.size(); ++i)
        {
            EXPECT_EQ (lanes.note[i], c.note[i]) << i;
            EXPECT_EQ (lanes.octave[i], c.octave[i]) << i;
        }
    }
}

TEST (HarpClipLanes, VelocityAndGateScale)
{
    auto lanes = lanesOf ({ n (0, 0.25, 60, 60), n (0.25, 0.5, 60, 120), n (0.5, 0.001, 60, 90) });
    // Velocity is scaled so that the mean lands on 0.75: 60 / 90 x 0.75 = 0.5, and 120 gives 1.0.
    EXPECT_FLOAT_EQ (lanes.velocity[0], 0.5f);      // mean 90
    EXPECT_FLOAT_EQ (lanes.velocity[1], 1.0f);
    EXPECT_FLOAT_EQ (lanes.velocity[2], 0.75f);
    EXPECT_FLOAT_EQ (lanes.gate[0], 0.5f);
    EXPECT_FLOAT_EQ (lanes.gate[1], 1.0f);
    // Gate is 0.5 x the length in steps. Here that would be 0.002, so the lower limit of 0.03
    // applies.
    EXPECT_FLOAT_EQ (lanes.gate[2], 0.03f);

    std::vector<ClipNote> loud;
    for (int i = 0; i < 8; ++i)
        loud.push_back (n (i * 0.25, 0.25, 60, 127));
    loud.push_back (n (2.0, 0.25, 60, 1));
    // The mean is (8 x 127 + 1) / 9 = 113, so velocity 1 would scale to about 0.007; the floor is
    // 0.05.
    EXPECT_FLOAT_EQ (lanesOf (loud).velocity[8], 0.05f);
}

TEST_F (HarpClipImport, WritesFourLanesAndParametersAsOneUndoStep)
{
    setRate (5);   // 1/16
    // Marks in two lanes the import must not touch, set before the snapshot so that wiping them
    // would show up below.
    p.held.lanes.lane[4][3] = 2.0f;
    p.held.lanes.lane[6][9] = 1.0f;
    const auto before = p.held;
    float values[kHarpParamCount];
    p.currentHarpValues (values);

    Track t;
    // At 960 ticks per beat a sixteenth is 240 ticks, so the notes start on steps 0, 1, 2 and 8.
    // Nine steps round up to 12.
    t.note (0, 240, 48, 100).note (240, 120, 52, 100).note (480, 480, 55, 100).note (1920, 240, 48, 100);
    const auto f = save ("Riff.mid", miditest::file ({ t }, 960));

    EXPECT_EQ (p.importClipToHarp (f),
               "CLIP  |  Riff  |  4 NOTES IN 12 STEPS OF 1/16  |  ITS SHAPE, ACCENTS AND LENGTHS ON THE HARP'S LANES; HOLD ANY CHORD");
    EXPECT_EQ (stepLabel (p.undoManager.getUndoDescription()), "CLIP  Riff AS THE HARP'S LANES");
    EXPECT_EQ (p.held.harpClip, "Riff");

    const float note[] = { 1, 2, 6, 0, 0, 0, 0, 0, 1 };
    for (int s = 0; s < 9; ++s)
        EXPECT_EQ (p.held.lanes.lane[0][s], note[s]) << s;
    EXPECT_FLOAT_EQ (p.held.lanes.lane[3][2], 1.0f);     // two steps long
    EXPECT_FLOAT_EQ (p.held.lanes.lane[3][1], 0.25f);    // half a step
    EXPECT_FLOAT_EQ (p.held.lanes.lane[3][3], 0.0f);     // a rest inside the pattern
    for (int l = 4; l < 7; ++l)
        for (int s = 0; s < 32; ++s)
            EXPECT_EQ (p.held.lanes.lane[l][s], before.lanes.lane[l][s]);

    EXPECT_EQ (harp (HarpIndex::gate), 1.0f);
    EXPECT_EQ (harp (HarpIndex::lanesOn), 1.0f);
    for (int l = 0; l < 4; ++l)
    {
        EXPECT_EQ (harp (HarpIndex::laneOnBase + l), 1.0f);
        EXPECT_EQ (harp (HarpIndex::laneLengthBase + l), 12.0f);
    }
    for (int l = 4; l < 7; ++l)
    {
        EXPECT_EQ (harp (HarpIndex::laneOnBase + l), values[HarpIndex::laneOnBase + l]);
        EXPECT_EQ (harp (HarpIndex::laneLengthBase + l), values[HarpIndex::laneLengthBase + l]);
    }
    // The rate is only read, to choose the step size; the import leaves it alone.
    EXPECT_EQ (harp (HarpIndex::rate), 5.0f);

    // A single undo has to bring back both the held state and the parameters, including the rate
    // set before the import.
    p.undoStep();
    EXPECT_TRUE (p.held == before);
    for (int i = 0; i < kHarpParamCount; ++i)
        EXPECT_EQ (harp (i), values[i]) << i;
}

TEST_F (HarpClipImport, ReadsTracksApartAndTakesSmpteAs960)
{
    setRate (5);
    // The note-off of track 1's note lies in track 2: they do not pair, so it lasts a quarter beat.
    Track a, b;
    a.on (0, 1, 60, 100).on (960, 1, 64, 100).off (1200, 1, 64);
    b.off (1920, 1, 60);
    ASSERT_EQ (p.importClipToHarp (save ("two.mid", miditest::file ({ a, b }, 960))).substring (0, 32),
               "CLIP  |  two  |  2 NOTES IN 8 ST");
    // Had the note-off in the other track paired, the note would last 1920 ticks, or 8 steps, and
    // the gate would be at its limit of 1.
    EXPECT_FLOAT_EQ (p.held.lanes.lane[3][0], 0.5f);
    EXPECT_FLOAT_EQ (p.held.lanes.lane[3][4], 0.5f);

    // SMPTE time: 960 ticks per beat.
    Track s;
    s.note (0, 240, 60).note (960, 240, 62);
    // The set top bit of the division marks SMPTE time instead of ticks per beat. Tick 960 must
    // still fall on step 4, which gives 8 steps.
    EXPECT_TRUE (p.importClipToHarp (save ("smpte.mid", miditest::file ({ s }, 0xe728)))
                     .startsWith ("CLIP  |  smpte  |  2 NOTES IN 8 STEPS"));
}

TEST_F (HarpClipImport, ALegatoRestrikeKeepsItsOwnLength)
{
    setRate (5);
    // Two sixteenths of C3, the second struck legato on the first one's note-off tick and held
    // for a beat: step 1's gate is 0.5 x 4 steps, at most 1; step 0's is 0.5.
    Track t;
    // The new note-on comes before the old note's off on the same tick, so an off has to close the
    // oldest open note. Closing the newest would leave the first note open until tick 1200, and
    // step 0's gate would be 1 instead of 0.5.
    t.on (0, 1, 48, 100).on (240, 1, 48, 100).off (240, 1, 48).off (1200, 1, 48);
    ASSERT_TRUE (p.importClipToHarp (save ("legato.mid", miditest::file ({ t }, 960))).startsWith ("CLIP  |  legato  |  2 NOTES IN 4 STEPS"));
    EXPECT_FLOAT_EQ (p.held.lanes.lane[3][0], 0.5f);
    EXPECT_FLOAT_EQ (p.held.lanes.lane[3][1], 1.0f);
}

TEST_F (HarpClipImport, FailuresChangeNothing)
{
    setRate (5);
    const auto before = p.held;
    Track outside;     // at 1/64 a note on beat 3 of its bar lies on step 32
    outside.note (960 * 10, 240, 60);

    struct Case { juce::String file; Bytes bytes; bool write; juce::String text; int rate; };
    // Failure texts name the file with its extension, while a successful import shows the bare
    // name. The last case needs rate 0: at 1/16 the same note would fall on step 8 and be
    // imported.
    const Case cases[] = {
        { "gone.mid", {}, false, "CLIP  |  gone.mid  |  NOT A MIDI FILE", 5 },
        { "text.mid", { 'n', 'o', 'p', 'e' }, true, "CLIP  |  text.mid  |  NOT A MIDI FILE", 5 },
        { "empty.mid", miditest::file ({ Track() }, 960), true, "CLIP  |  empty.mid  |  NO NOTES IN IT", 5 },
        { "outside.mid", miditest::file ({ outside }, 960), true, "CLIP  |  outside.mid  |  NO NOTES IN IT", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        setRate (c.rate);
        const auto f = c.write ? save (c.file, c.bytes) : home.dir().getChildFile (c.file);
        EXPECT_EQ (p.importClipToHarp (f), c.text);
        // The general entry point must give the same text when asked for the harp's lanes.
        EXPECT_EQ (p.importClip (f, TalvOskaProcessor::ClipUse::harpLanes, 0), c.text);
    }
    EXPECT_TRUE (p.held == before);
    // The setRate() calls in the loop must not have left an undo step either.
    EXPECT_FALSE (p.undoManager.canUndo());
}
