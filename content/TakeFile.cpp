#include "content/TakeFile.h"
#include "content/FileNameBytes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace
{
    struct FileEvent
    {
        double time = 0.0;       // ticks, before rounding
        uint8_t bytes[6] = {};
        int size = 0;
    };

    FileEvent noteEvent (double time, bool on, int channel, int note, int velocity)
    {
        FileEvent e;
        e.time = time;
        e.bytes[0] = (uint8_t) ((on ? 0x90 : 0x80) + channel - 1);
        e.bytes[1] = (uint8_t) note;
        e.bytes[2] = (uint8_t) (on ? velocity : 0);
        e.size = 3;
        return e;
    }

    void writeBig32 (juce::MemoryOutputStream& out, uint32_t v)
    {
        const uint8_t b[4] = { (uint8_t) (v >> 24), (uint8_t) (v >> 16), (uint8_t) (v >> 8), (uint8_t) v };
        out.write (b, 4);
    }

    void writeVariableLength (juce::MemoryOutputStream& out, uint64_t v)
    {
        uint8_t groups[10];
        int count = 0;
        do
        {
            groups[count++] = (uint8_t) (v & 0x7f);
            v >>= 7;
        } while (v != 0 && count < 10);

        while (count-- > 0)
            out.writeByte ((char) (groups[count] | (count > 0 ? 0x80 : 0)));
    }

    bool isOn (const FileEvent& e) { return e.size == 3 && (e.bytes[0] & 0xf0) == 0x90; }
    bool isOff (const FileEvent& e) { return e.size == 3 && (e.bytes[0] & 0xf0) == 0x80; }
    int keyOf (const FileEvent& e) { return (e.bytes[0] & 0x0f) * 128 + e.bytes[1]; }
}

TakeBuild buildTake (const std::vector<TakeEvent>& recorded, double& tempo)
{
    TakeBuild result;

    std::vector<TakeEvent> events;
    events.reserve (recorded.size());
    for (const auto& e : recorded)
        if (std::isfinite (e.time))
            events.push_back (e);

    if (events.empty())
        return result;

    // The first tempo record gives the tempo and, when it comes before the notes, the start.
    bool hasTempoTime = false;
    double tempoTime = 0.0;
    for (const auto& e : events)
    {
        if (e.note < 0)
        {
            tempo = (std::isfinite (e.bpm) && e.bpm > 0.0f) ? (double) e.bpm : 120.0;
            tempoTime = e.time;
            hasTempoTime = true;
            break;
        }
    }

    double start = 0.0;
    bool first = true;
    for (const auto& e : events)
    {
        if (e.note >= 0 && (first || e.time < start))
        {
            start = e.time;
            first = false;
        }
    }
    if (hasTempoTime && tempoTime >= 0.0 && tempoTime <= start)
        start = tempoTime;

    std::stable_sort (events.begin(), events.end(),
                      [] (const TakeEvent& a, const TakeEvent& b) { return a.time < b.time; });

    const double barStart = std::floor (start * 0.25 + 0.000001) * 4.0;

    // A delta time in the file holds at most 28 bits: records past the take's longest span are
    // dropped (a note they would end stops with the take).
    events.erase (std::remove_if (events.begin(), events.end(),
                                  [barStart] (const TakeEvent& e) { return ! (e.time - barStart < maxTakeBars * 4.0); }),
                  events.end());
    if (std::none_of (events.begin(), events.end(), [] (const TakeEvent& e) { return e.noteOn && e.note >= 0; }))
        return result;

    double end = barStart;
    for (const auto& e : events)
        end = std::max (end, e.time);
    const double rawBars = std::ceil ((end - barStart) * 0.25 - 0.000001);
    int bars = rawBars >= 2.0 ? (int) rawBars : 1;

    // The sequence: tempo first, then the notes in time order; a note-off only for a note-on
    // recorded in this take.
    std::vector<FileEvent> sequence;
    sequence.reserve (events.size() + 64);

    {
        const double safeTempo = std::max (tempo, 20.0);
        const double micros = std::nearbyint (60000000.0 / safeTempo);
        const auto us = (uint32_t) juce::jlimit (1.0, 16777215.0, micros);
        FileEvent t;
        t.time = 0.0;
        const uint8_t bytes[6] = { 0xff, 0x51, 0x03, (uint8_t) (us >> 16), (uint8_t) (us >> 8), (uint8_t) us };
        std::copy (bytes, bytes + 6, t.bytes);
        t.size = 6;
        sequence.push_back (t);
    }

    // Times are rounded to ticks here, so that a note never ends on the tick it starts on: readers
    // that put note-offs first at equal ticks would leave such a note without its note-off. A
    // second note-on of a key on the tick it was last struck adds nothing.
    struct Key
    {
        int count = 0;           // note-ons kept and not yet ended
        double onTick = -1.0;    // the tick of the latest one
    };
    std::map<std::pair<int, int>, Key> sounding;
    double lastOnTick = -1.0, lastOffTick = -1.0;
    for (const auto& e : events)
    {
        if (e.note < 0)
            continue;
        const double tick = std::nearbyint (std::max (0.0, (e.time - barStart) * takeTicksPerBeat));
        const int channel = juce::jlimit (1, 16, (int) e.channel);
        const int note = e.note & 0x7f;
        auto& key = sounding[{ channel, note }];
        if (e.noteOn)
        {
            if (tick == key.onTick)
                continue;
            sequence.push_back (noteEvent (tick, true, channel, note, juce::jlimit (1, 127, (int) e.velocity)));
            ++key.count;
            key.onTick = tick;
            lastOnTick = std::max (lastOnTick, tick);
        }
        else if (key.count >= 1)
        {
            const double offTick = std::max (tick, key.onTick + 1.0);
            sequence.push_back (noteEvent (offTick, false, channel, note, 0));
            lastOffTick = std::max (lastOffTick, offTick);
            --key.count;
        }
    }

    // The closing note-offs lie one tick before the last bar line, which must come after every
    // note-on, or a note-on on that bar line would be left without its note-off; a note-off
    // moved a tick later must not pass the last bar line either.
    const bool anySounding = std::any_of (sounding.begin(), sounding.end(), [] (const auto& kv) { return kv.second.count > 0; });
    if ((anySounding && (double) bars * 3840.0 - 1.0 <= lastOnTick) || lastOffTick > (double) bars * 3840.0)
        bars = (int) std::floor ((lastOnTick + 1.0) / 3840.0) + 1;

    const double closing = (double) bars * 3840.0 - 1.0;
    for (const auto& [key, state] : sounding)
        for (int i = 0; i < state.count; ++i)
            sequence.push_back (noteEvent (closing, false, key.first, key.second, 0));

    std::stable_sort (sequence.begin(), sequence.end(),
                      [] (const FileEvent& a, const FileEvent& b) { return a.time < b.time; });

    // A note-on that follows another of the same channel and note with no note-off between
    // them first ends the earlier one at its own time.
    std::vector<FileEvent> ordered;
    ordered.reserve (sequence.size() + 16);
    std::vector<uint8_t> lastWasOn (16 * 128, 0);
    for (const auto& e : sequence)
    {
        if (isOn (e))
        {
            const int key = keyOf (e);
            if (lastWasOn[(size_t) key])
                ordered.push_back (noteEvent (e.time, false, (e.bytes[0] & 0x0f) + 1, e.bytes[1], 0));
            lastWasOn[(size_t) key] = 1;
        }
        else if (isOff (e))
        {
            lastWasOn[(size_t) keyOf (e)] = 0;
        }
        ordered.push_back (e);
    }

    // The track data, with running status for repeated note status bytes.
    juce::MemoryOutputStream track;
    double previousTick = 0.0;
    int previousStatus = -1;
    for (const auto& e : ordered)
    {
        const double tick = std::max (previousTick, std::nearbyint (e.time));
        writeVariableLength (track, (uint64_t) (tick - previousTick));
        previousTick = tick;

        if (e.bytes[0] == 0xff)
        {
            track.write (e.bytes, (size_t) e.size);
            previousStatus = -1;
        }
        else if (e.bytes[0] == previousStatus)
        {
            track.write (e.bytes + 1, (size_t) e.size - 1);
        }
        else
        {
            track.write (e.bytes, (size_t) e.size);
            previousStatus = e.bytes[0];
        }
    }
    const uint8_t endOfTrack[4] = { 0x00, 0xff, 0x2f, 0x00 };
    track.write (endOfTrack, 4);

    juce::MemoryOutputStream file (result.smf, false);
    file.write ("MThd", 4);
    writeBig32 (file, 6);
    const uint8_t header[6] = { 0x00, 0x01, 0x00, 0x01, (uint8_t) (takeTicksPerBeat >> 8), (uint8_t) (takeTicksPerBeat & 0xff) };
    file.write (header, 6);
    file.write ("MTrk", 4);
    writeBig32 (file, (uint32_t) track.getDataSize());
    file.write (track.getData(), track.getDataSize());
    file.flush();

    result.hasNotes = true;
    result.bars = bars;
    return result;
}

juce::File takesFolder()
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory)
        .getChildFile ("Quenlaw").getChildFile ("TALV OSKA").getChildFile ("Takes");
}

namespace
{
    constexpr size_t takeExtensionBytes = 4;   // ".mid"
    constexpr size_t takeNumberBytes = 9;      // " (999999)", the highest number uniqueTakeFile gives

    // No control characters, no separators, and nothing that makes the name a home folder, a
    // parent folder or a hidden file. May come out empty.
    juce::String legalStem (const juce::String& name)
    {
        auto stem = juce::File::createLegalFileName (name);
        juce::String clean;
        for (auto c : stem)
            if (c >= 0x20 && c != 0x7f)
                clean += juce::String::charToString (c);
        stem = clean;
        while (stem.isNotEmpty() && (stem[0] == '~' || stem[0] == '.' || stem[0] == ' '))
            stem = stem.substring (1);
        while (stem.isNotEmpty() && (stem.getLastCharacter() == '.' || stem.getLastCharacter() == ' '))
            stem = stem.dropLastCharacters (1);
        return stem;
    }

    // The stem cut short (at a character boundary, no dot or space left at its end) so that stem
    // and suffix fit in a file name; the stem as it is when they fit.
    juce::String fittedStem (const juce::String& stem, size_t suffixBytes)
    {
        if (bytesOf (stem) + suffixBytes <= maxFileNameBytes)
            return stem;
        return leadingBytes (stem, maxFileNameBytes - suffixBytes, ". ");
    }
}

juce::String takeFileStem (const juce::String& presetName, double tempo, int bars)
{
    const double bpm = std::isfinite (tempo) ? juce::jlimit (0.0, 1.0e9, std::nearbyint (tempo)) : 120.0;
    const auto tail = " " + juce::String ((juce::int64) bpm) + "bpm " + juce::String (bars)
                    + (bars < 2 ? " bar" : " bars");

    auto stem = legalStem (presetName + tail);
    if (bytesOf (stem) + takeExtensionBytes > maxFileNameBytes)
    {
        // createLegalFileName counts characters, a file system bytes: the preset name is cut so
        // that tempo and bar count stay, with room left for the number of a later take.
        const auto name = fittedStem (legalStem (presetName),
                                      takeExtensionBytes + takeNumberBytes + bytesOf (tail));
        stem = name.isNotEmpty() ? name + tail : tail.trimStart();
    }
    return stem.isNotEmpty() ? stem : juce::String ("TAKE");
}

juce::File uniqueTakeFile (const juce::File& folder, const juce::String& stem)
{
    auto file = folder.getChildFile (fittedStem (stem, takeExtensionBytes) + ".mid");
    for (int n = 2; file.exists() && n < 1000000; ++n)
    {
        const auto number = " (" + juce::String (n) + ")";
        file = folder.getChildFile (fittedStem (stem, bytesOf (number) + takeExtensionBytes) + number + ".mid");
    }
    return file;
}

bool writeTakeFile (const juce::File& file, const juce::MemoryBlock& data)
{
    if (file.exists())
        return false;

    bool ok = false;
    {
        juce::FileOutputStream out (file, 32768);
        if (! out.openedOk())
            return false;
        ok = out.write (data.getData(), data.getSize());
        out.flush();
        ok = ok && out.getStatus().wasOk();
    }

    ok = ok && file.getSize() == (juce::int64) data.getSize();
    if (! ok)
        file.deleteFile();
    return ok;
}
