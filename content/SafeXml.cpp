#include "content/SafeXml.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

// Follows the markup the way juce::XmlDocument reads it and finds how deep its elements nest.
// Whatever this scanner cannot follow is refused, so it never counts less nesting than the
// parser would recurse into: the parser stops at the first error, and this scanner refuses it.
// Refused too: an '&' that does not start a reference ending in ';' (the parser would read on
// to the next ';' across any markup), a processing instruction inside an element (JUCE's parser can loop for ever on
// one followed by text), a start tag that names one attribute twice (JUCE's parser keeps both,
// and the value tree made from it would then write back only one), and a start tag with more
// attributes than maxXmlAttributes (adding attributes one by one costs the square of their count).
static bool structureWithinLimits (const char* p, const char* end, int limit)
{
    std::vector<std::string_view> names;

    auto isSpace = [] (char c) { return c == ' ' || (c >= 9 && c <= 13); };
    auto isNameChar = [] (char c)
    {
        const auto u = (unsigned char) c;
        return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')
               || c == '_' || c == '-' || c == ':' || c == '.';
    };
    auto startsWith = [&] (const char* at, const char* s)
    {
        for (; *s != 0; ++s, ++at)
            if (at >= end || *at != *s)
                return false;
        return true;
    };
    auto skipPast = [&] (const char* from, const char* s) -> const char*
    {
        for (auto* at = from; at < end; ++at)
            if (startsWith (at, s))
                return at + std::strlen (s);
        return nullptr;
    };

    // The parser reads from '&' to the next ';' as one reference, however far that is and
    // whatever markup lies between: every '&' must start a short reference that ends with ';'.
    auto referenceOk = [&] (const char* at)
    {
        const char* q = at + 1;
        while (q < end && q - at <= 32 && (isNameChar (*q) || *q == '#') && *q != ':' && *q != '.' && *q != '-')
            ++q;
        return q > at + 1 && q < end && *q == ';';
    };

    int depth = 0;
    bool rootSeen = false;

    while (p < end)
    {
        if (*p != '<')
        {
            // Only white space may stand before the document element.
            if (! rootSeen && ! isSpace (*p))
                return false;
            if (*p == '&' && ! referenceOk (p))
                return false;
            ++p;
            continue;
        }

        if (startsWith (p, "<!--"))
            p = skipPast (p + 4, "-->");
        else if (startsWith (p, "<?"))
            p = depth > 0 ? nullptr : skipPast (p + 2, "?>");
        else if (startsWith (p, "<![CDATA["))
            p = rootSeen ? skipPast (p + 9, "]]>") : nullptr;
        else if (startsWith (p, "</"))
        {
            if (depth == 0)
                return false;
            p = skipPast (p + 2, ">");
            if (--depth == 0)
                return p != nullptr;   // the document element is complete; the parser stops here
        }
        else if (startsWith (p, "<!"))
            return false;
        else
        {
            // A start tag: name, then attributes whose values are quoted, then '>' or "/>".
            names.clear();
            ++p;
            while (p < end && isSpace (*p))
                ++p;
            if (p >= end || ! isNameChar (*p))
                return false;
            while (p < end && isNameChar (*p))
                ++p;

            for (;;)
            {
                while (p < end && isSpace (*p))
                    ++p;
                if (p >= end)
                    return false;

                if (*p == '>' || startsWith (p, "/>"))
                {
                    std::sort (names.begin(), names.end());
                    if (std::adjacent_find (names.begin(), names.end()) != names.end())
                        return false;
                }

                if (startsWith (p, "/>"))
                {
                    p += 2;
                    if (depth == 0)
                        return true;   // an empty document element
                    break;
                }

                if (*p == '>')
                {
                    ++p;
                    rootSeen = true;
                    if (++depth > limit)
                        return false;
                    break;
                }

                if (! isNameChar (*p) || (int) names.size() >= maxXmlAttributes)
                    return false;
                const char* const name = p;
                while (p < end && isNameChar (*p))
                    ++p;
                names.emplace_back (name, (size_t) (p - name));
                while (p < end && isSpace (*p))
                    ++p;
                if (p >= end || *p != '=')
                    return false;
                ++p;
                while (p < end && isSpace (*p))
                    ++p;
                if (p >= end || (*p != '"' && *p != '\''))
                    return false;
                const char quote = *p++;
                while (p < end && *p != quote)
                {
                    if (*p == '&' && ! referenceOk (p))
                        return false;
                    ++p;
                }
                if (p >= end)
                    return false;
                ++p;
            }
            continue;
        }

        if (p == nullptr)
            return false;   // an unterminated comment, instruction or CDATA section
    }

    return false;   // no complete document element
}

std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text)
{
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return {};

    const char* utf8 = text.toRawUTF8();
    if (! structureWithinLimits (utf8, utf8 + text.getNumBytesAsUTF8(), maxXmlDepth))
        return {};

    // Parsed from the text alone: the document has no input source to resolve other files from.
    juce::XmlDocument document (text);
    return document.getDocumentElement();
}

static bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    const auto status = std::filesystem::status (std::filesystem::u8path (file.getFullPathName().toStdString()), error);
    return ! error && std::filesystem::is_regular_file (status);
}

std::unique_ptr<juce::XmlElement> readXmlFileSafely (const juce::File& file, juce::int64 maxBytes)
{
    // Beyond this, text validation and the parser's int-sized lengths would not hold.
    maxBytes = juce::jmin (maxBytes, (juce::int64) std::numeric_limits<int>::max() - 16);

    // Only regular files: opening a pipe or a device could block or never end.
    if (maxBytes <= 0 || ! isRegularFile (file) || file.getSize() > maxBytes)
        return {};

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    // The file may have grown since its size was taken: read one byte more than allowed to see it.
    juce::MemoryBlock data;
    const auto got = (juce::int64) in.readIntoMemoryBlock (data, (ssize_t) (maxBytes + 1));
    if (got > maxBytes || in.getStatus().failed())
        return {};

    auto* bytes = static_cast<const char*> (data.getData());
    auto size = (int) got;
    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
    {
        bytes += 3;
        size -= 3;
    }

    if (size <= 0 || ! juce::CharPointer_UTF8::isValidString (bytes, size))
        return {};

    return parseXmlSafely (juce::String::fromUTF8 (bytes, size));
}
