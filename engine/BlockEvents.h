#pragma once

#include "engine/MidiOut.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstdint>

// The events of one engine block (tower or harp), gathered in the order they are made (which is not time order:
// a note-off can fall before a note-on made earlier) and written into the output buffer once,
// sorted by sample, so writing stays linear in the number of events.
//
// The bound: the output holds at most maxEvents events and maxBytes bytes (its reserved room).
// A new note-on, pass-through or clock message is refused unless room stays for the note-offs
// of everything that sounds (`owed`), so a refused event never leaves a note hanging; note-offs
// themselves take that kept room.
class BlockEvents
{
public:
    static constexpr int maxEvents = 4096;
    static constexpr int headerBytes = 6;      // a MidiBuffer event's time and size
    static constexpr int noteOffBytes = headerBytes + 3;

    struct Event
    {
        int32_t sample;
        int32_t order;
        const juce::uint8* data;   // bytes of a passed-through input event, or null
        int32_t size;
        juce::uint8 bytes[3];
    };

    void clear (int reservedBytes) noexcept
    {
        count = 0;
        bytes = 0;
        maxBytes = reservedBytes;
    }

    int size() const noexcept { return count; }

    // Room for `newEvents` more events of `newBytes` bytes in all (headers included) while
    // `owed` note-offs stay possible.
    bool hasRoom (int newEvents, int newBytes, int owed) const noexcept
    {
        return count + newEvents + owed <= maxEvents
            && bytes + newBytes + owed * noteOffBytes <= maxBytes;
    }

    bool hasRoom (int numBytes, int owed) const noexcept
    {
        return hasRoom (1, headerBytes + numBytes, owed);
    }

    // Adds a short message (1 to 3 bytes) when it fits with `owed` note-offs kept in reserve.
    bool addShort (int sample, const juce::uint8* data, int numBytes, int owed) noexcept
    {
        if (numBytes < 1 || numBytes > 3 || ! hasRoom (numBytes, owed))
            return false;
        auto& e = list[count];
        e.sample = sample;
        e.order = count;
        e.data = nullptr;
        e.size = numBytes;
        std::copy (data, data + numBytes, e.bytes);
        ++count;
        bytes += headerBytes + numBytes;
        return true;
    }

    // Adds an input event by reference (its bytes must live until write).
    bool addRef (int sample, const juce::uint8* data, int numBytes, int owed) noexcept
    {
        if (data == nullptr || numBytes < 1 || numBytes > 0xffff || ! hasRoom (numBytes, owed))
            return false;
        auto& e = list[count];
        e.sample = sample;
        e.order = count;
        e.data = data;
        e.size = numBytes;
        ++count;
        bytes += headerBytes + numBytes;
        return true;
    }

    // Sorts by sample (keeping the order of making within a sample) and appends to dest.
    void write (juce::MidiBuffer& dest, int reservedBytes) noexcept
    {
        std::sort (list, list + count, [] (const Event& x, const Event& y)
                   { return x.sample != y.sample ? x.sample < y.sample : x.order < y.order; });
        MidiOut writer (dest, reservedBytes);
        for (int i = 0; i < count; ++i)
        {
            const auto& e = list[i];
            writer.add (e.data != nullptr ? e.data : e.bytes, e.size, e.sample);
        }
        count = 0;
        bytes = 0;
    }

    const Event& operator[] (int i) const noexcept { return list[i]; }

private:
    Event list[maxEvents];
    int count = 0;
    int bytes = 0;
    int maxBytes = 0;
};
