#pragma once

#include <array>

// The thank-you page's table: the people behind the product, named by their part in it (roles
// and groups, never one person), in plain ASCII, laid out in array order.
namespace talv::thanks
{
    namespace EntryKind
    {
        // Any kind other than heading, name and dedication is laid out as the closing line.
        enum : int { heading = 0, name = 1, closing = 3, dedication = 4 };
    }

    struct Entry
    {
        int kind;
        const char* text;
        const char* note;   // may be empty, never null
    };

    constexpr int kEntryCount = 80;

    // The dedication first, then the headings FAMILY, FRIENDS, COMMUNITY and INSPIRATION each
    // followed by its names (74 in all), and the closing line last.
    const std::array<Entry, kEntryCount>& thanksTable();
}
