#include "content/XmlText.h"

#include <cstring>
#include <string>

namespace
{
    // The next character of well-formed UTF-8 at s[i] (Unicode's table of well-formed byte
    // sequences), with its length; -1 and the length of the ill-formed part when there is none.
    juce::int64 decode (const unsigned char* s, size_t n, size_t i, size_t& length)
    {
        const unsigned b = s[i];
        length = 1;
        if (b < 0x80)
            return b;

        int more;
        juce::uint32 c;
        unsigned low = 0x80, high = 0xbf;
        if (b >= 0xc2 && b <= 0xdf)      { more = 1; c = b & 0x1f; }
        else if (b >= 0xe0 && b <= 0xef) { more = 2; c = b & 0x0f; low = b == 0xe0 ? 0xa0 : 0x80; high = b == 0xed ? 0x9f : 0xbf; }
        else if (b >= 0xf0 && b <= 0xf4) { more = 3; c = b & 0x07; low = b == 0xf0 ? 0x90 : 0x80; high = b == 0xf4 ? 0x8f : 0xbf; }
        else return -1;

        for (int k = 1; k <= more; ++k)
        {
            const unsigned next = i + (size_t) k < n ? s[i + (size_t) k] : 0;
            if (next < low || next > high)
                return -1;
            c = (c << 6) | (next & 0x3f);
            low = 0x80;
            high = 0xbf;
            length = (size_t) k + 1;
        }
        return c;
    }
}

bool xmlCarries (juce::juce_wchar c) noexcept
{
    const auto u = (juce::uint32) c;
    return u != 0 && (u < 0xd800 || u > 0xdfff) && u <= 0x10ffff && (u < 0x10ff00 || u > 0x10ff21);
}

juce::String xmlCarriedText (const juce::String& text)
{
    // The bytes as they are held (getNumBytesAsUTF8 would count the characters decoded from them).
    const auto* raw = text.toRawUTF8();
    const auto* s = reinterpret_cast<const unsigned char*> (raw);
    const auto n = std::strlen (raw);

    // Most text is carried whole: then it is returned as it is. An ASCII byte (never zero here)
    // is always carried.
    size_t i = 0, length = 0;
    while (i < n)
    {
        if (s[i] < 0x80)
        {
            ++i;
            continue;
        }
        const auto c = decode (s, n, i, length);
        if (c < 0 || ! xmlCarries ((juce::juce_wchar) c))
            break;
        i += length;
    }
    if (i == n)
        return text;

    std::string out (reinterpret_cast<const char*> (s), i);
    out.reserve (n + 16);
    for (; i < n; i += length)
    {
        const auto c = decode (s, n, i, length);
        if (c < 0 || ! xmlCarries ((juce::juce_wchar) c))
            out += "\xef\xbf\xbd";   // U+FFFD
        else
            out.append (reinterpret_cast<const char*> (s + i), length);
    }
    return juce::String::fromUTF8 (out.data(), (int) out.size());
}

size_t utf8CharacterBytes (const char* s, size_t n, size_t i) noexcept
{
    size_t length = 0;
    decode (reinterpret_cast<const unsigned char*> (s), n, i, length);
    return length;
}

juce::String nameOfFile (const juce::File& file)
{
    // Cut from the path's bytes: JUCE's own string functions step through bytes that are no UTF-8
    // inconsistently (a Latin-1 'é' before a space swallows two more bytes in one of them), which
    // can cut a name in the wrong place. A separator and a dot are single bytes in any case.
    const auto* path = file.getFullPathName().toRawUTF8();
    const auto* end = path + std::strlen (path);
    const auto* start = end;
    while (start > path && start[-1] != '/' && start[-1] != juce::File::getSeparatorChar())
        --start;
    const auto* dot = end;
    while (dot > start && dot[-1] != '.')
        --dot;
    const auto* stemEnd = dot > start ? dot - 1 : end;
    if (stemEnd == start)
        return {};
    return xmlCarriedText (juce::String (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (stemEnd)));
}

bool hasExtension (const juce::File& file, const char* extension)
{
    const auto* path = file.getFullPathName().toRawUTF8();
    const auto length = std::strlen (path), extensionLength = std::strlen (extension);
    if (length <= extensionLength)
        return false;
    for (size_t i = 0; i < extensionLength; ++i)
        if (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) path[length - extensionLength + i])
            != juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) extension[i]))
            return false;
    return true;
}
