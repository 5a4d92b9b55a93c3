#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

// A small Standard MIDI File writer for tests: tracks of raw events at absolute ticks, written
// exactly as given (running status only where the caller leaves the status byte out).
namespace miditest
{
    using Bytes = std::vector<uint8_t>;

    inline void appendVariableLength (Bytes& out, uint32_t v)
    {
        uint8_t groups[5];
        int n = 0;
        do
        {
            groups[n++] = (uint8_t) (v & 0x7f);
            v >>= 7;
        } while (v != 0);
        uint8_t bytes[5];
        for (int i = 0; i < n; ++i)
            bytes[i] = (uint8_t) (groups[n - 1 - i] | (i < n - 1 ? 0x80 : 0));
        out.insert (out.end(), bytes, bytes + n);
    }

    inline void appendBig (Bytes& out, uint32_t v, int bytes)
    {
        for (int i = bytes - 1; i >= 0; --i)
            out.push_back ((uint8_t) (v >> (8 * i)));
    }

    struct Track
    {
        Bytes data;
        uint32_t lastTick = 0;
        bool ended = false;

        // One event at an absolute tick (not before the previous one), bytes as given.
        Track& event (uint32_t tick, std::initializer_list<uint8_t> bytes)
        {
            appendVariableLength (data, tick - lastTick);
            lastTick = tick;
            data.insert (data.end(), bytes.begin(), bytes.end());
            return *this;
        }

        Track& on (uint32_t tick, int channel, int note, int velocity)
        {
            return event (tick, { (uint8_t) (0x90 + channel - 1), (uint8_t) note, (uint8_t) velocity });
        }

        Track& off (uint32_t tick, int channel, int note)
        {
            return event (tick, { (uint8_t) (0x80 + channel - 1), (uint8_t) note, 0x40 });
        }

        // A note of `length` ticks on channel 1 written as note-on, then note-off.
        Track& note (uint32_t tick, uint32_t length, int note, int velocity = 100)
        {
            notes.push_back ({ tick, length, note, velocity });
            return *this;
        }

        // The chunk; notes added with note() are written in time order first (offs before ons at
        // equal ticks, as sequencers write them), then the end of track.
        Bytes chunk() const
        {
            Track t = *this;
            std::vector<std::pair<uint32_t, std::array<uint8_t, 3>>> evs;
            for (auto& n : notes)
            {
                evs.push_back ({ n.tick + n.length, { 0x80, (uint8_t) n.note, 0 } });
                evs.push_back ({ n.tick, { 0x90, (uint8_t) n.note, (uint8_t) n.velocity } });
            }
            std::stable_sort (evs.begin(), evs.end(), [] (const auto& a, const auto& b)
            {
                if (a.first != b.first) return a.first < b.first;
                return a.second[0] == 0x80 && b.second[0] == 0x90;
            });
            for (auto& [tick, b] : evs)
                t.event (tick, { b[0], b[1], b[2] });
            if (! ended)
                t.event (t.lastTick, { 0xff, 0x2f, 0x00 });

            Bytes out { 'M', 'T', 'r', 'k' };
            appendBig (out, (uint32_t) t.data.size(), 4);
            out.insert (out.end(), t.data.begin(), t.data.end());
            return out;
        }

        struct Note { uint32_t tick, length; int note, velocity; };
        std::vector<Note> notes;
    };

    inline Bytes header (int format, int tracks, int division)
    {
        Bytes out { 'M', 'T', 'h', 'd', 0, 0, 0, 6 };
        appendBig (out, (uint32_t) format, 2);
        appendBig (out, (uint32_t) tracks, 2);
        appendBig (out, (uint32_t) (division & 0xffff), 2);
        return out;
    }

    inline Bytes file (const std::vector<Track>& tracks, int division = 480, int format = -1)
    {
        if (format < 0)
            format = tracks.size() == 1 ? 0 : 1;
        auto out = header (format, (int) tracks.size(), division);
        for (auto& t : tracks)
        {
            const auto c = t.chunk();
            out.insert (out.end(), c.begin(), c.end());
        }
        return out;
    }

    inline juce::File save (const juce::File& f, const Bytes& bytes)
    {
        f.getParentDirectory().createDirectory();
        f.replaceWithData (bytes.data(), bytes.size());
        return f;
    }
}
