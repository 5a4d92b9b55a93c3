#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

// How many note-ons of each key (channel index x 128 + note) still owe their note-off downstream.
// A key struck again before its release counts again, as a receiver may count it.
struct KeyCounts
{
    static constexpr int kKeys = 16 * 128;

    int32_t count[kKeys] = {};
    int32_t total = 0;   // the sum of count

    bool has (int key) const noexcept { return key >= 0 && key < kKeys && count[key] > 0; }

    void add (int key) noexcept
    {
        if (key >= 0 && key < kKeys)
        {
            ++count[key];
            ++total;
        }
    }

    // One fewer; false when the key owed nothing.
    bool remove (int key) noexcept
    {
        if (! has (key))
            return false;
        --count[key];
        --total;
        return true;
    }

    void clear() noexcept
    {
        std::fill (std::begin (count), std::end (count), 0);
        total = 0;
    }
};
