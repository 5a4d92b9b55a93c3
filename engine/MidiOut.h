#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <climits>
#include <cstring>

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
