#include "content/ClipReader.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace
{
    uint32_t readBig32 (const uint8_t* d) noexcept
    {
        return ((uint32_t) d[0] << 24) | ((uint32_t) d[1] << 16) | ((uint32_t) d[2] << 8) | (uint32_t) d[3];
    }

    uint16_t readBig16 (const uint8_t* d) noexcept
    {
        return (uint16_t) (((uint32_t) d[0] << 8) | (uint32_t) d[1]);
    }

    constexpr uint32_t fourCC (char a, char b, char c, char d) noexcept
    {
        return ((uint32_t) (uint8_t) a << 24) | ((uint32_t) (uint8_t) b << 16) | ((uint32_t) (uint8_t) c << 8) | (uint32_t) (uint8_t) d;
    }

    // Reads the events of one track chunk. Messages are decoded the way JUCE's MIDI file reader
    // decodes them (running status, sysex and meta lengths), but the events stay in file order.
    void readTrack (const uint8_t* data, int size, int32_t track, std::vector<ClipNoteEvent>& out)
    {
        int64_t tick = 0;
        juce::uint8 lastStatus = 0;

        while (size > 0 && out.size() < maxClipNoteEvents)
        {
            const auto delay = juce::MidiMessage::readVariableLengthValue (data, size);
            if (! delay.isValid())
                return;

            data += delay.bytesUsed;
            size -= delay.bytesUsed;
            tick += delay.value;

            if (size <= 0)
                return;

            const bool runningStatus = data[0] < 0x80;
            int used = 0;
            const juce::MidiMessage m (data, size, used, lastStatus, 0.0);
            if (used <= 0)
                return;

            // A channel message cut short by the end of the track is no event.
            if ((m.getRawData()[0] & 0xf0) != 0xf0 && used < m.getRawDataSize() - (runningStatus ? 1 : 0))
                return;

            data += used;
            size -= used;

            const auto* raw = m.getRawData();
            const auto first = raw[0];
            if ((first & 0xf0) != 0xf0)
                lastStatus = first;

            const auto kind = first & 0xf0;
            if ((kind == 0x80 || kind == 0x90) && m.getRawDataSize() >= 3)
            {
                ClipNoteEvent e;
                e.tick = tick;
                e.track = track;
                e.status = first;
                e.note = raw[1];
                e.velocity = raw[2];
                out.push_back (e);
            }
        }
    }
}

ClipReadResult parseClipEvents (const void* source, size_t size, ClipFileEvents& out)
{
    out = {};
    const auto* d = static_cast<const uint8_t*> (source);
    if (d == nullptr || size < 4)
        return ClipReadResult::notMidi;

    auto chunk = readBig32 (d);
    d += 4;
    size -= 4;

    if (chunk != fourCC ('M', 'T', 'h', 'd'))
    {
        // A RIFF wrapper holds the header within its first few words.
        bool found = false;
        if (chunk == fourCC ('R', 'I', 'F', 'F'))
        {
            for (int i = 0; i < 8 && size >= 4; ++i)
            {
                chunk = readBig32 (d);
                d += 4;
                size -= 4;
                if (chunk == fourCC ('M', 'T', 'h', 'd'))
                {
                    found = true;
                    break;
                }
            }
        }
        if (! found)
            return ClipReadResult::notMidi;
    }

    if (size < 4)
        return ClipReadResult::notMidi;
    const auto headerLength = readBig32 (d);
    d += 4;
    size -= 4;
    if (headerLength < 6 || headerLength > size)
        return ClipReadResult::notMidi;

    const auto fileType = readBig16 (d);
    const auto numTracks = readBig16 (d + 2);
    const auto division = readBig16 (d + 4);
    if (fileType > 2 || (fileType == 0 && numTracks != 1))
        return ClipReadResult::notMidi;

    d += headerLength;
    size -= headerLength;

    out.timeFormat = (int) (int16_t) division;
    out.numTracks = numTracks;

    // A note event takes at least three bytes (delta and two data bytes under running status).
    out.events.reserve (std::min (size / 3 + 1, maxClipNoteEvents));

    for (int track = 0; track < numTracks; ++track)
    {
        if (size < 8)
            return ClipReadResult::notMidi;
        const auto type = readBig32 (d);
        const auto length = readBig32 (d + 4);
        d += 8;
        size -= 8;
        if (length > size)
            return ClipReadResult::notMidi;

        if (type == fourCC ('M', 'T', 'r', 'k'))
            readTrack (d, (int) length, track, out.events);

        d += length;
        size -= length;
    }

    return size == 0 ? ClipReadResult::ok : ClipReadResult::notMidi;
}

ClipReadResult readClipFile (const juce::File& file, ClipFileEvents& out)
{
    out = {};
    if (! file.existsAsFile())
        return ClipReadResult::cantOpen;

    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return ClipReadResult::cantOpen;

    // The stream's length is checked, and the read itself is bounded too, in case the file grows
    // while it is read.
    if (stream.getTotalLength() > maxClipFileBytes)
        return ClipReadResult::tooLarge;

    juce::MemoryBlock data;
    stream.readIntoMemoryBlock (data, (ssize_t) maxClipFileBytes + 1);
    if ((juce::int64) data.getSize() > maxClipFileBytes)
        return ClipReadResult::tooLarge;

    return parseClipEvents (data.getData(), data.getSize(), out);
}

void mergeClipTracks (std::vector<ClipNoteEvent>& events)
{
    std::stable_sort (events.begin(), events.end(),
                      [] (const ClipNoteEvent& a, const ClipNoteEvent& b) { return a.tick < b.tick; });
}

void pairClipNotes (const ClipNoteEvent* events, size_t count, double ticksPerBeat,
                    double unmatchedBeats, double shortestBeats, size_t maxNotes,
                    std::vector<ClipNote>& out)
{
    if (events == nullptr || count == 0 || maxNotes == 0 || ! (ticksPerBeat > 0.0))
        return;

    // One forward pass, per channel and note number: the note sounding now (its index in `out`,
    // -1 for none) and the tick it began on. A note-on ends the note still sounding. Note-offs
    // on one tick end a note from an earlier tick before they end one begun on that tick, as
    // sequencers read them: a key struck again legato (its new note-on written before the old
    // note's note-off, both on one tick) keeps its own later note-off, while a note-on followed
    // on its tick by a note-off with nothing older sounding is a note of no length.
    struct Key
    {
        int64_t sounding = -1;       // index in out
        int64_t startTick = 0;
        int64_t owedTick = -1;       // the tick whose next note-off still ends the note before
        int32_t owed = 0;
    };
    std::vector<Key> keys (16 * 128);

    const size_t first = out.size();
    out.reserve (first + std::min (count, maxNotes));

    const auto end = [&] (Key& k, int64_t tick)
    {
        if (k.sounding >= 0)
        {
            auto& n = out[(size_t) k.sounding];
            n.length = std::max ((double) tick / ticksPerBeat - n.start, shortestBeats);
        }
        k.sounding = -1;
    };

    for (size_t i = 0; i < count; ++i)
    {
        const auto& e = events[i];
        if (e.note > 127)
            continue;
        auto& k = keys[(size_t) (e.status & 0x0f) * 128 + e.note];
        const bool noteOn = (e.status & 0xf0) == 0x90 && e.velocity != 0;

        if (! noteOn)
        {
            if (k.owed > 0 && k.owedTick == e.tick)
                --k.owed;   // the note-off of the note this tick's note-on already ended
            else
                end (k, e.tick);
            continue;
        }

        if (k.sounding >= 0)
        {
            // Struck again: the sounding note ends here. Begun on an earlier tick, it takes the
            // first note-off of this tick as its own.
            if (k.startTick < e.tick)
            {
                if (k.owedTick != e.tick)
                    k.owed = 0;
                k.owedTick = e.tick;
                ++k.owed;
            }
            end (k, e.tick);
        }

        if (out.size() - first >= maxNotes)
            continue;   // notes past the limit are not kept, but still end the ones before

        ClipNote n;
        n.start = (double) e.tick / ticksPerBeat;
        n.length = std::max (unmatchedBeats, shortestBeats);
        n.note = e.note;
        n.velocity = std::min ((int) e.velocity, 127);
        k.sounding = (int64_t) out.size();
        k.startTick = e.tick;
        out.push_back (n);
    }
}
