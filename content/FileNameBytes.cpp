#include "content/FileNameBytes.h"
#include "content/XmlText.h"

#include <cstring>

size_t bytesOf (const juce::String& text) noexcept
{
    return std::strlen (text.toRawUTF8());
}

juce::String leadingBytes (const juce::String& text, size_t maxBytes, const char* dropAtCut)
{
    const auto* s = text.toRawUTF8();
    const auto n = std::strlen (s);
    if (n <= maxBytes)
        return text;

    size_t end = 0;
    for (size_t next = 0; next < n; next += utf8CharacterBytes (s, n, next))
    {
        if (next > maxBytes)
            break;
        end = next;
    }
    // A byte below 0x80 is a character of its own in any case.
    while (end > 0 && (unsigned char) s[end - 1] < 0x80 && std::strchr (dropAtCut, s[end - 1]) != nullptr)
        --end;
    // The bytes as they are: a String made from a range copies them unchanged.
    return end == 0 ? juce::String() : juce::String (juce::CharPointer_UTF8 (s), juce::CharPointer_UTF8 (s + end));
}

juce::File temporaryFileBeside (const juce::File& file)
{
    const auto path = file.getFullPathName();
    const auto* s = path.toRawUTF8();
    const auto* end = s + std::strlen (s);
    const auto* name = end;
    while (name > s && name[-1] != '/' && name[-1] != juce::File::getSeparatorChar())
        --name;
    if (name == end)
        return {};

    // The extension as juce::File counts it: from the last dot of the name.
    const auto* dot = end;
    while (dot > name && dot[-1] != '.')
        --dot;
    const auto* extension = dot > name ? dot - 1 : end;

    const auto bytes = [] (const char* from, const char* to)
    {
        return from == to ? juce::String() : juce::String (juce::CharPointer_UTF8 (from), juce::CharPointer_UTF8 (to));
    };
    const juce::String mark ("_temp");
    constexpr size_t markBytes = 5 + 8;

    auto stem = bytes (name, extension);
    auto suffix = bytes (extension, end);
    if (bytesOf (suffix) + markBytes > maxFileNameBytes)
    {
        stem = bytes (name, end);   // an extension too long to keep: the name goes first, whole or cut
        suffix = {};
    }
    stem = leadingBytes (stem, maxFileNameBytes - markBytes - bytesOf (suffix));

    const auto folder = bytes (s, name);
    juce::Random random;
    for (int attempt = 0; attempt < 64; ++attempt)
    {
        const juce::File candidate (folder + stem + mark + juce::String::toHexString (random.nextInt()).paddedLeft ('0', 8) + suffix);
        if (! candidate.exists() && ! candidate.isSymbolicLink())
            return candidate;
    }
    return {};
}
