// A take's records as the engines might hand them over, hostile ones included: any bytes decoded
// into a list of take events and a preset name (TakeInput.h), turned into a take file the way
// TAKE does it. The file written holds exactly the bytes built, lies in the takes folder, and is
// a Standard MIDI File (type 1, one track, 960 ticks per beat, the take's tempo) that JUCE reads
// back whole, whose every note-on is followed by its note-off within the take's bars.

#include "FuzzSupport.h"
#include "TakeInput.h"
#include "content/TakeFile.h"
#include "tests/support/ProcessorProbe.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>

namespace
{
    uint32_t variableLength (fuzz::Reader& in)
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
        {
            FUZZ_CHECK (! in.empty());
            const uint8_t b = in.byte();
            v = (v << 7) | (b & 0x7f);
            if ((b & 0x80) == 0)
                return v;
        }
        FUZZ_CHECK (! "a delta time longer than four bytes");
        return 0;
    }

    struct Counts { int ons = 0, offs = 0; };

    // Reads the file strictly: the header, one track chunk filling the rest, only note events,
    // the tempo first and the end of track last, deltas of at most four bytes; every note-on
    // ended before the next note-on of its key and before the end, inside the take's bars.
    Counts checkFile (const juce::MemoryBlock& smf, int bars, double tempo)
    {
        const auto* d = static_cast<const uint8_t*> (smf.getData());
        const size_t size = smf.getSize();
        const uint8_t header[22] = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x03, 0xc0, 'M', 'T', 'r', 'k' };
        FUZZ_CHECK (size >= 22 && std::memcmp (d, header, 18) == 0);
        const uint32_t length = ((uint32_t) d[18] << 24) | ((uint32_t) d[19] << 16) | ((uint32_t) d[20] << 8) | d[21];
        FUZZ_CHECK (length == size - 22);
        FUZZ_CHECK (bars >= 1 && bars <= maxTakeBars + 1);

        fuzz::Reader in { d + 22, length };
        const uint64_t barTicks = 3840;
        uint64_t tick = 0;
        int status = -1;
        bool first = true, ended = false;
        bool sounding[16][128] = {};
        Counts counts;
        while (! in.empty())
        {
            FUZZ_CHECK (! ended);
            tick += variableLength (in);
            uint8_t b = in.byte();
            if (b == 0xff)
            {
                const uint8_t type = in.byte();
                const uint32_t metaLength = variableLength (in);
                if (first)
                {
                    FUZZ_CHECK (type == 0x51 && metaLength == 3 && tick == 0);
                    const uint32_t us = ((uint32_t) in.byte() << 16) | ((uint32_t) in.byte() << 8) | in.byte();
                    const double expected = juce::jlimit (1.0, 16777215.0, std::nearbyint (60000000.0 / std::max (tempo, 20.0)));
                    FUZZ_CHECK ((double) us == expected);
                }
                else
                {
                    FUZZ_CHECK (type == 0x2f && metaLength == 0);
                    ended = true;
                }
                status = -1;
            }
            else
            {
                FUZZ_CHECK (! first);
                if (b & 0x80)
                {
                    FUZZ_CHECK ((b & 0xe0) == 0x80);
                    status = b;
                    b = in.byte();
                }
                FUZZ_CHECK (status >= 0 && ! in.empty());
                const uint8_t note = b, velocity = in.byte();
                FUZZ_CHECK (note < 128 && velocity < 128);
                auto& on = sounding[status & 15][note];
                if ((status & 0xf0) == 0x90 && velocity > 0)
                {
                    FUZZ_CHECK (! on);
                    FUZZ_CHECK (tick < (uint64_t) bars * barTicks);
                    on = true;
                    ++counts.ons;
                }
                else
                {
                    FUZZ_CHECK (tick <= (uint64_t) bars * barTicks);
                    on = false;
                    ++counts.offs;
                }
            }
            first = false;
        }
        FUZZ_CHECK (ended);
        for (const auto& channel : sounding)
            for (bool on : channel)
                FUZZ_CHECK (! on);
        return counts;
    }

    // JUCE reads the same file whole: one track, 960 ticks, the same notes, each one matched.
    void checkWithJuce (const juce::MemoryBlock& smf, const Counts& counts)
    {
        juce::MidiFile file;
        juce::MemoryInputStream stream (smf, false);
        int type = -1;
        FUZZ_CHECK (file.readFrom (stream, false, &type));
        FUZZ_CHECK (type == 1 && file.getNumTracks() == 1 && file.getTimeFormat() == 960);

        juce::MidiMessageSequence track (*file.getTrack (0));
        track.updateMatchedPairs();
        Counts seen;
        for (int i = 0; i < track.getNumEvents(); ++i)
        {
            const auto& m = track.getEventPointer (i)->message;
            if (m.isNoteOn())
            {
                ++seen.ons;
                FUZZ_CHECK (track.getIndexOfMatchingKeyUp (i) > i);
            }
            else if (m.isNoteOff())
            {
                ++seen.offs;
            }
        }
        if (seen.ons != counts.ons || seen.offs != counts.offs)
        {
            std::fprintf (stderr, "JUCE read %d note-ons and %d note-offs, the file holds %d and %d\n",
                          seen.ons, seen.offs, counts.ons, counts.offs);
            for (int i = 0; i < track.getNumEvents(); ++i)
                std::fprintf (stderr, "  %.0f %s\n", track.getEventPointer (i)->message.getTimeStamp(),
                              track.getEventPointer (i)->message.getDescription().toRawUTF8());
            std::fprintf (stderr, "%s\n", juce::String::toHexString (smf.getData(), (int) smf.getSize()).toRawUTF8());
            FUZZ_CHECK (seen.ons == counts.ons && seen.offs == counts.offs);
        }
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0 || size > 64 * 1024)
        return 0;

    const auto input = fuzz::decodeTakeInput (data, size);
    const auto& events = input.events;
    const double startTempo = input.tempo;

    double tempo = startTempo;
    const auto take = buildTake (events, tempo);

    // TAKE reads nothing of the processor's sound but the preset name: one instance serves all.
    static auto* instance = new TalvOskaProcessor();
    auto& p = *instance;
    const auto folder = takesFolder();
    folder.deleteRecursively();
    p.held.presetName = input.presetName;
    ProcessorProbe::takeEvents (p) = events;
    ProcessorProbe::takeTempo (p) = startTempo;
    ProcessorProbe::lastTake (p) = juce::File();
    ProcessorProbe::recording (p) = true;
    ProcessorProbe::takeFromHarp (p) = false;
    const auto status = p.stopTake (0);

    FUZZ_CHECK (! p.isRecording());
    FUZZ_CHECK (ProcessorProbe::takeTempo (p) == tempo || (std::isnan (ProcessorProbe::takeTempo (p)) && std::isnan (tempo)));
    if (! take.hasNotes)
    {
        FUZZ_CHECK (status == "TAKE  |  NOTHING PLAYED, NOTHING SAVED");
        FUZZ_CHECK (p.lastTakeFile() == juce::File());
        FUZZ_CHECK (! folder.exists() || folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0);
        return 0;
    }

    // The one file written, in the takes folder, holds the bytes built.
    FUZZ_CHECK (p.lastTakeFile().existsAsFile());
    FUZZ_CHECK (p.lastTakeFile().getParentDirectory() == folder);
    FUZZ_CHECK (p.lastTakeFile().hasFileExtension ("mid"));
    FUZZ_CHECK (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 1);
    juce::MemoryBlock written;
    FUZZ_CHECK (p.lastTakeFile().loadFileAsData (written));
    FUZZ_CHECK (written == take.smf);

    const auto counts = checkFile (written, take.bars, tempo);
    FUZZ_CHECK (counts.ons >= 1);
    checkWithJuce (written, counts);
    folder.deleteRecursively();
    return 0;
}
