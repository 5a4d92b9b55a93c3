#include "content/SafeXml.h"

#include <expat.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace
{
    // JUCE writes every character outside its small plain set as a decimal reference, control
    // characters too, and XML 1.0 (so expat) refuses a reference to one. Before parsing, such a
    // reference is written as one to a private-use character of the last plane, which the tree
    // builder turns back into the control character. U+FFFE and U+FFFF are treated the same way.
    constexpr juce::uint32 standInBase = 0x10ff00;

    bool isRefusedByXml (juce::int64 code)
    {
        return (code >= 1 && code <= 31 && code != 9 && code != 10 && code != 13) || code == 0xfffe || code == 0xffff;
    }

    juce::uint32 standInFor (juce::int64 code)
    {
        return standInBase + (code <= 31 ? (juce::uint32) code : (juce::uint32) (0x20 + (code - 0xfffe)));
    }

    // Copies the text, writing references to control characters as references to their stand-ins.
    // Comments, CDATA sections and processing instructions are copied as they are (a reference is
    // no reference there). Linear in the length of the text; anything it does not recognise is
    // copied unchanged and judged by the parser.
    std::string withStandIns (const char* p, const char* end)
    {
        std::string out;
        out.reserve ((size_t) (end - p));

        auto startsWith = [&] (const char* at, const char* s, size_t n)
        {
            return (size_t) (end - at) >= n && std::memcmp (at, s, n) == 0;
        };
        auto copyThrough = [&] (const char* from, const char* closing, size_t n) -> const char*
        {
            const char* at = from;
            while (at < end && ! startsWith (at, closing, n))
                ++at;
            at = at < end ? at + n : end;
            out.append (from, (size_t) (at - from));
            return at;
        };

        while (p < end)
        {
            if (*p == '<')
            {
                if (startsWith (p, "<!--", 4))           { p = copyThrough (p, "-->", 3); continue; }
                if (startsWith (p, "<![CDATA[", 9))      { p = copyThrough (p, "]]>", 3); continue; }
                if (startsWith (p, "<?", 2))             { p = copyThrough (p, "?>", 2); continue; }
            }
            else if (*p == '&' && startsWith (p, "&#", 2))
            {
                const bool hex = p + 2 < end && p[2] == 'x';
                const char* q = p + (hex ? 3 : 2);
                juce::int64 code = 0;
                int digits = 0;
                for (; q < end && digits <= 8; ++q, ++digits)
                {
                    const int v = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *q)
                                      : (*q >= '0' && *q <= '9' ? *q - '0' : -1);
                    if (v < 0)
                        break;
                    code = code * (hex ? 16 : 10) + v;
                }
                if (digits > 0 && digits <= 8 && q < end && *q == ';' && isRefusedByXml (code))
                {
                    out += "&#x";
                    out += juce::String::toHexString ((int) standInFor (code)).toStdString();
                    out += ';';
                    p = q + 1;
                    continue;
                }
            }
            out += *p++;
        }
        return out;
    }

    // Turns the stand-ins back into the characters they stand for.
    juce::String fromParser (const char* s, size_t n)
    {
        // U+10FF00 .. U+10FF21 in UTF-8: F4 8F BC 80 .. F4 8F BC A1.
        std::string text (s, n);
        if (text.find ("\xf4\x8f\xbc") == std::string::npos)
            return juce::String::fromUTF8 (s, (int) n);

        juce::String result;
        size_t start = 0;
        for (size_t i = 0; i + 3 < text.size();)
        {
            const auto last = (unsigned char) text[i + 3];
            if (text.compare (i, 3, "\xf4\x8f\xbc") == 0 && last >= 0x80 && last <= 0xa1)
            {
                result += juce::String::fromUTF8 (text.data() + start, (int) (i - start));
                const int index = last - 0x80;
                result += juce::String::charToString ((juce::juce_wchar) (index < 0x20 ? index : 0xfffe + index - 0x20));
                i += 4;
                start = i;
            }
            else
            {
                ++i;
            }
        }
        result += juce::String::fromUTF8 (text.data() + start, (int) (text.size() - start));
        return result;
    }

    // Builds the juce::XmlElement tree from expat's callbacks.
    class TreeBuilder
    {
    public:
        explicit TreeBuilder (XML_Parser p) : parser (p)
        {
            XML_SetUserData (parser, this);
            XML_SetElementHandler (parser, &TreeBuilder::onStart, &TreeBuilder::onEnd);
            XML_SetCharacterDataHandler (parser, &TreeBuilder::onText);
            XML_SetCdataSectionHandler (parser, &TreeBuilder::onCdataStart, &TreeBuilder::onCdataEnd);
            XML_SetProcessingInstructionHandler (parser, &TreeBuilder::onInstruction);
            XML_SetStartDoctypeDeclHandler (parser, &TreeBuilder::onDoctype);
            XML_SetEntityDeclHandler (parser, &TreeBuilder::onEntity);
            XML_SetParamEntityParsing (parser, XML_PARAM_ENTITY_PARSING_NEVER);
        }

        std::unique_ptr<juce::XmlElement> takeResult() { return refused ? nullptr : std::move (root); }

    private:
        struct Open
        {
            std::unique_ptr<juce::XmlElement> element;
            std::vector<std::unique_ptr<juce::XmlElement>> children;
        };

        XML_Parser parser;
        std::vector<Open> open;
        std::unique_ptr<juce::XmlElement> root;
        std::string text;   // character data since the last markup that ends a text element
        bool inCdata = false;
        bool refused = false;

        void refuse()
        {
            refused = true;
            XML_StopParser (parser, XML_FALSE);
        }

        // Text made only of white space is dropped, as juce::XmlDocument does by default.
        void endText()
        {
            if (! text.empty() && ! open.empty())
            {
                auto t = fromParser (text.data(), text.size());
                if (t.containsNonWhitespaceChars())
                    open.back().children.emplace_back (juce::XmlElement::createTextElement (t));
            }
            text.clear();
        }

        static TreeBuilder& self (void* data) { return *static_cast<TreeBuilder*> (data); }

        static void XMLCALL onStart (void* data, const XML_Char* name, const XML_Char** atts)
        {
            auto& b = self (data);
            if (b.refused)
                return;
            b.endText();

            int count = 0;
            while (atts[count * 2] != nullptr)
                ++count;
            if ((int) b.open.size() >= maxXmlDepth || count > maxXmlAttributes)
            {
                b.refuse();
                return;
            }

            auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));
            for (int i = 0; i < count; ++i)
                element->setAttribute (juce::Identifier (juce::String::fromUTF8 (atts[i * 2])),
                                       fromParser (atts[i * 2 + 1], std::strlen (atts[i * 2 + 1])));
            b.open.push_back ({ std::move (element), {} });
        }

        static void XMLCALL onEnd (void* data, const XML_Char*)
        {
            auto& b = self (data);
            if (b.refused || b.open.empty())
                return;
            b.endText();

            auto finished = std::move (b.open.back());
            b.open.pop_back();
            // Prepending costs nothing; adding at the end walks the whole list every time.
            for (auto it = finished.children.rbegin(); it != finished.children.rend(); ++it)
                finished.element->prependChildElement (it->release());

            if (b.open.empty())
                b.root = std::move (finished.element);
            else
                b.open.back().children.push_back (std::move (finished.element));
        }

        static void XMLCALL onText (void* data, const XML_Char* s, int length)
        {
            auto& b = self (data);
            if (! b.refused && length > 0)
                b.text.append (s, (size_t) length);
        }

        static void XMLCALL onCdataStart (void* data)
        {
            auto& b = self (data);
            b.endText();
            b.inCdata = true;
        }

        // A CDATA section is a text element of its own, even when empty or white space.
        static void XMLCALL onCdataEnd (void* data)
        {
            auto& b = self (data);
            if (! b.refused && ! b.open.empty())
                b.open.back().children.emplace_back (juce::XmlElement::createTextElement (fromParser (b.text.data(), b.text.size())));
            b.text.clear();
            b.inCdata = false;
        }

        // Before or after the document element an instruction is passed over; inside it (where
        // juce::XmlDocument could loop for ever on one, so no file of ours holds one) the text is
        // refused, as it always was.
        static void XMLCALL onInstruction (void* data, const XML_Char*, const XML_Char*)
        {
            auto& b = self (data);
            if (! b.open.empty())
                b.refuse();
        }

        static void XMLCALL onDoctype (void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
        {
            self (data).refuse();
        }

        static void XMLCALL onEntity (void* data, const XML_Char*, int, const XML_Char*, int,
                                      const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
        {
            self (data).refuse();
        }
    };
}

std::unique_ptr<juce::XmlElement> parseXmlSafely (const char* utf8, size_t numBytes)
{
    if (utf8 == nullptr || numBytes == 0 || numBytes > (size_t) std::numeric_limits<int>::max() - 16)
        return {};
    if (numBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (utf8))
    {
        utf8 += 3;
        numBytes -= 3;
    }
    if (! juce::CharPointer_UTF8::isValidString (utf8, (int) numBytes))
        return {};

    const auto text = withStandIns (utf8, utf8 + numBytes);
    if (text.size() > (size_t) std::numeric_limits<int>::max() - 16)
        return {};

    // The encoding named here wins over the document's own declaration.
    const auto parser = XML_ParserCreate ("UTF-8");
    if (parser == nullptr)
        return {};

    std::unique_ptr<juce::XmlElement> result;
    {
        TreeBuilder builder (parser);
        if (XML_Parse (parser, text.data(), (int) text.size(), XML_TRUE) == XML_STATUS_OK)
            result = builder.takeResult();
    }
    XML_ParserFree (parser);
    return result;
}

std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text)
{
    return parseXmlSafely (text.toRawUTF8(), text.getNumBytesAsUTF8());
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

    return parseXmlSafely (static_cast<const char*> (data.getData()), (size_t) got);
}
