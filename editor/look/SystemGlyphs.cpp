#include "editor/look/SystemGlyphs.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace talv::oska
{
    // The platform's look-up (SystemGlyphsLinux.cpp, SystemGlyphsWindows.cpp): the glyph of one
    // character from the face the system picks, or null. Called with the lock below held.
    std::unique_ptr<SystemGlyph> findSystemGlyph (juce::juce_wchar character);

   #if ! (JUCE_LINUX || JUCE_BSD || JUCE_WINDOWS)
    std::unique_ptr<SystemGlyph> findSystemGlyph (juce::juce_wchar)
    {
        return nullptr;
    }
   #endif

    bool isControlCharacter (juce::juce_wchar character) noexcept
    {
        const auto c = (juce::uint32) character;
        return c < 0x20 || (c >= 0x7f && c < 0xa0);
    }

    juce::Path missingGlyphBox (float em, float advance)
    {
        const float height = 0.7f * em, side = 0.08f * em;
        const float width = juce::jmin (0.6f * em, 0.8f * advance);
        const float left = (advance - width) / 2.0f, right = left + width;
        juce::Path box;
        if (width <= 2.0f * side)
            return box;
        box.addRectangle (left, -height, width, height);
        // The inside, wound the other way: a hole under the non-zero rule that glyphs use.
        box.startNewSubPath (left + side, -height + side);
        box.lineTo (left + side, -side);
        box.lineTo (right - side, -side);
        box.lineTo (right - side, -height + side);
        box.closeSubPath();
        return box;
    }

    const SystemGlyph* systemGlyphFor (juce::juce_wchar character)
    {
        const auto c = (juce::uint32) character;
        if (isControlCharacter (character) || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
            return nullptr;

        static std::mutex lock;
        static std::unordered_map<juce::uint32, std::unique_ptr<SystemGlyph>> kept;

        const std::lock_guard<std::mutex> held (lock);
        if (const auto known = kept.find (c); known != kept.end())
            return known->second.get();

        auto glyph = findSystemGlyph (character);
        const auto* result = glyph.get();
        kept.emplace (c, std::move (glyph));
        return result;
    }
}
