#pragma once

#include "engine/KeyCounts.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <climits>
#include <cstdint>
#include <cstring>

// Channel x 128 + note of a note-off (or a note-on of velocity 0), else -1.
inline int noteOffKey (const juce::uint8* d, int size) noexcept
{
    if (d == nullptr || size < 3)
        return -1;
    const int type = d[0] & 0xf0;
    if (type == 0x80 || (type == 0x90 && d[2] == 0))
        return (d[0] & 0x0f) * 128 + (d[1] & 0x7f);
    return -1;
}

// The bytes one event of numBytes takes in a juce::MidiBuffer: its sample, its size, its data.
constexpr int bytesInBuffer (int numBytes) noexcept
{
    return (int) (sizeof (juce::int32) + sizeof (juce::uint16)) + numBytes;
}

// Writes MIDI events into a buffer whose room was reserved in prepareToPlay, in time linear in
// the number of events: events in time order are appended at the end (juce::MidiBuffer::addEvent
// searches from the start on every insert). An event earlier than the last one is inserted in
// place. The buffer never grows past its reserved room: an event that does not fit is dropped.
class MidiOut
{
public:
    MidiOut() = default;
    MidiOut (juce::MidiBuffer& target, int reservedBytes) noexcept { attach (target, reservedBytes); }

    void attach (juce::MidiBuffer& target, int reservedBytes) noexcept
    {
        buffer = &target;
        capacity = reservedBytes;
        lastSample = INT_MIN;
        for (const auto m : target)
            lastSample = m.samplePosition;
    }

    bool add (const juce::uint8* bytes, int numBytes, int sample) noexcept
    {
        if (buffer == nullptr || bytes == nullptr || numBytes <= 0 || numBytes > 0xffff)
            return false;

        const int needed = (int) (sizeof (juce::int32) + sizeof (juce::uint16)) + numBytes;
        if (buffer->data.size() + needed > capacity)
            return false;

        if (sample < lastSample)
            return buffer->addEvent (bytes, numBytes, sample);

        juce::uint8 header[6];
        const juce::int32 time = sample;
        const auto size = (juce::uint16) numBytes;
        std::memcpy (header, &time, sizeof (time));
        std::memcpy (header + 4, &size, sizeof (size));
        buffer->data.addArray (static_cast<const juce::uint8*> (header), 6);
        buffer->data.addArray (bytes, numBytes);
        lastSample = sample;
        return true;
    }

    bool add (const juce::MidiMessage& m, int sample) noexcept
    {
        return add (m.getRawData(), m.getRawDataSize(), sample);
    }

    int capacityBytes() const noexcept { return capacity; }

private:
    juce::MidiBuffer* buffer = nullptr;
    int capacity = 0;
    int lastSample = INT_MIN;
};

// Chooses which events of a stream go into a room that may be too small for all of them. When
// they all fit, every one. Otherwise every note-off first (a lost note-off leaves a note sounding
// for ever), and of the other events those from the start while room remains for them.
class NoteOffsFirst
{
public:
    // total: the bytes of every event of the stream; noteOffs: the bytes of its note-offs and of
    // anything else that is always kept.
    NoteOffsFirst (int roomBytes, juce::int64 total, juce::int64 noteOffs) noexcept
        : otherRoom (total <= roomBytes ? INT64_MAX : roomBytes - noteOffs) {}

    bool keep (const juce::uint8* bytes, int numBytes) noexcept
    {
        if (noteOffKey (bytes, numBytes) >= 0)
            return true;
        otherRoom -= bytesInBuffer (numBytes);
        return otherRoom >= 0;
    }

private:
    juce::int64 otherRoom;
};

// Sends the owed note-offs at sample 0 of out, as many as fit; the rest stay owed.
inline void sendOwedNoteOffs (KeyCounts& owed, MidiOut& out) noexcept
{
    for (int key = 0; key < KeyCounts::kKeys && owed.total > 0; ++key)
        while (owed.has (key))
        {
            const juce::uint8 off[3] = { (juce::uint8) (0x80 | (key / 128)), (juce::uint8) (key % 128), 0 };
            if (! out.add (off, 3, 0))
                return;
            owed.remove (key);
        }
}
