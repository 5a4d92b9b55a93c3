#pragma once

// The input of fuzz_take: a preset name and a list of take records in a compact byte form, so
// that the fuzzer reaches both sane takes and hostile records (any time, note, channel, tempo).
//
//   name length (byte, mod 24), name bytes (UTF-8, maybe damaged), start tempo (u16 / 128 BPM),
//   then records: a flags byte and its fields
//     bits 2-3  time: 0 the last time + byte / 16 beats, 1 the last time - byte / 16,
//               2 u16 / 64 beats, 3 any double (8 bytes, big-endian bits)
//     bit 1     a tempo record: bpm u16 / 64, or with bit 5 any float (4 bytes)
//     else      a note: bit 0 note-on; note byte & 127 (bit 4: any int32), velocity byte
//               (bit 6: any int32), channel 1 + (byte & 15) (bit 7: any int8)

#include "FuzzSupport.h"
#include "engine/TakeTap.h"

#include <cstring>
#include <vector>

namespace fuzz
{
    struct TakeInput
    {
        juce::String presetName;
        double tempo = 120.0;
        std::vector<TakeEvent> events;
    };

    constexpr size_t maxTakeInputEvents = 4096;

    inline TakeInput decodeTakeInput (const uint8_t* data, size_t size)
    {
        TakeInput out;
        Reader in { data, size };
        const size_t nameLength = std::min ((size_t) (in.byte() % 24), size - std::min (size, in.pos));
        if (nameLength > 0)
            out.presetName = juce::String::fromUTF8 (reinterpret_cast<const char*> (data + in.pos), (int) nameLength);
        in.pos += nameLength;
        out.tempo = in.u16() / 128.0;

        double time = 0.0;
        while (! in.empty() && out.events.size() < maxTakeInputEvents)
        {
            const uint8_t flags = in.byte();
            switch ((flags >> 2) & 3)
            {
                case 0: time += in.byte() / 16.0; break;
                case 1: time -= in.byte() / 16.0; break;
                case 2: time = in.u16() / 64.0; break;
                default:
                {
                    const uint64_t bits = ((uint64_t) in.u32() << 32) | in.u32();
                    std::memcpy (&time, &bits, sizeof time);
                    break;
                }
            }

            TakeEvent e;
            e.time = time;
            e.noteOn = (flags & 1) != 0;
            if (flags & 2)
            {
                e.note = -1;
                if (flags & 0x20)
                {
                    const uint32_t bits = in.u32();
                    std::memcpy (&e.bpm, &bits, sizeof e.bpm);
                }
                else
                {
                    e.bpm = (float) (in.u16() / 64.0);
                }
            }
            else
            {
                e.note = (flags & 0x10) ? (int32_t) in.u32() : (int32_t) (in.byte() & 0x7f);
                e.velocity = (flags & 0x40) ? (int32_t) in.u32() : (int32_t) in.byte();
                e.channel = (flags & 0x80) ? (int32_t) (int8_t) in.byte() : 1 + (in.byte() & 15);
            }
            out.events.push_back (e);
        }
        return out;
    }

    // The sane form of records for seeds: times on a 1/64-beat grid below 1024 beats, notes,
    // velocities 0..255 and channels 1..16 as they are, tempos below 1024 BPM.
    inline std::vector<uint8_t> encodeTakeInput (const TakeInput& input)
    {
        std::vector<uint8_t> out;
        const auto name = input.presetName.toStdString().substr (0, 23);
        out.push_back ((uint8_t) name.size());
        out.insert (out.end(), name.begin(), name.end());
        const auto u16 = [&out] (double v)
        {
            const auto n = (uint16_t) juce::jlimit (0.0, 65535.0, std::nearbyint (v));
            out.push_back ((uint8_t) (n >> 8));
            out.push_back ((uint8_t) n);
        };
        u16 (input.tempo * 128.0);
        for (const auto& e : input.events)
        {
            const bool tempo = e.note < 0;
            out.push_back ((uint8_t) ((2 << 2) | (tempo ? 2 : 0) | (e.noteOn ? 1 : 0)));
            u16 (e.time * 64.0);
            if (tempo)
            {
                u16 (e.bpm * 64.0);
            }
            else
            {
                out.push_back ((uint8_t) (e.note & 0x7f));
                out.push_back ((uint8_t) e.velocity);
                out.push_back ((uint8_t) ((e.channel - 1) & 15));
            }
        }
        return out;
    }
}
