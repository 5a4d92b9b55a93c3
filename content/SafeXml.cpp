#include "content/SafeXml.h"

#include <expat.h>

#include <algorithm>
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

    // No character at all: U+0000, a UTF-16 surrogate, past U+10FFFF. JUCE's writer writes a
    // reference to one when a text holds it (a file name whose bytes are no UTF-8 decodes to
    // one), and this program's writer did before it wrote U+FFFD instead: such a reference reads
    // as U+FFFD, so a state or file written so is not lost whole.
    constexpr juce::int64 noCharacterPast = 0x10ffff;

    bool isNoCharacter (juce::int64 code)
    {
        return code == 0 || (code >= 0xd800 && code <= 0xdfff) || code > noCharacterPast;
    }

    juce::uint32 standInFor (juce::int64 code)
    {
        return standInBase + (code <= 31 ? (juce::uint32) code : (juce::uint32) (0x20 + (code - 0xfffe)));
    }

    // Copies the text, writing references to control characters as references to their stand-ins.
    // Comments, CDATA sections and processing instructions are copied as they are (a reference is
    // no reference there). One pass over the text; anything it does not recognise is copied
    // unchanged and judged by the parser.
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
                // Any number of digits: XML allows leading zeros. Past U+10FFFF every number
                // means the same (no character), so the value stops growing there.
                const bool hex = p + 2 < end && p[2] == 'x';
                const char* q = p + (hex ? 3 : 2);
                juce::int64 code = 0;
                size_t digits = 0;
                for (; q < end; ++q, ++digits)
                {
                    const int v = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *q)
                                      : (*q >= '0' && *q <= '9' ? *q - '0' : -1);
                    if (v < 0)
                        break;
                    code = std::min (code * (hex ? 16 : 10) + v, noCharacterPast + 1);
                }
                const bool isReference = digits > 0 && q < end && *q == ';';
                if (isReference && isNoCharacter (code))
                {
                    out += "&#xfffd;";
                    p = q + 1;
                    continue;
                }
                if (isReference && isRefusedByXml (code))
                {
                    // "&#x10ffNN;": the stand-ins all lie in U+10FF00 .. U+10FF21.
                    const auto low = standInFor (code) & 0xff;
                    const char reference[] = { '&', '#', 'x', '1', '0', 'f', 'f', "0123456789abcdef"[low >> 4],
                                               "0123456789abcdef"[low & 15], ';' };
                    out.append (reference, sizeof (reference));
                    p = q + 1;
                    continue;
                }
                if (isReference && digits > 8)
                {
                    // A character XML takes, written short, whatever the parser makes of long
                    // numbers.
                    out += "&#x" + std::string (juce::String::toHexString ((int) code).toRawUTF8()) + ";";
                    p = q + 1;
                    continue;
                }
            }
            // Plain text up to the next markup or reference, copied at once.
            const char* next = p + 1;
            while (next < end && *next != '<' && *next != '&')
                ++next;
            out.append (p, (size_t) (next - p));
            p = next;
        }
        return out;
    }

    // Turns the stand-ins back into the characters they stand for, in one pass.
    juce::String fromParser (const char* s, size_t n)
    {
        // U+10FF00 .. U+10FF21 in UTF-8: F4 8F BC 80 .. F4 8F BC A1.
        const auto* end = s + n;
        const auto* first = static_cast<const char*> (std::memchr (s, '\xf4', n));
        if (first == nullptr)
            return juce::String::fromUTF8 (s, (int) n);

        std::string text (s, first);
        text.reserve (n);
        for (const char* p = first; p < end;)
        {
            const auto last = p + 3 < end ? (unsigned char) p[3] : 0;
            if (p + 3 < end && std::memcmp (p, "\xf4\x8f\xbc", 3) == 0 && last >= 0x80 && last <= 0xa1)
            {
                const int index = last - 0x80;
                if (index < 0x20)
                    text += (char) index;
                else
                    text += index == 0x20 ? "\xef\xbf\xbe" : "\xef\xbf\xbf";   // U+FFFE, U+FFFF
                p += 4;
            }
            else
            {
                text += *p++;
            }
        }
        return juce::String::fromUTF8 (text.data(), (int) text.size());
    }

    // Builds the juce::XmlElement tree from expat's callbacks, keeping what the schema names.
    class TreeBuilder
    {
    public:
        TreeBuilder (XML_Parser p, const XmlSchema& s) : parser (p), schema (s)
        {
            XML_SetUserData (parser, this);
            XML_SetElementHandler (parser, &TreeBuilder::onStart, &TreeBuilder::onEnd);
            XML_SetProcessingInstructionHandler (parser, &TreeBuilder::onInstruction);
            XML_SetStartDoctypeDeclHandler (parser, &TreeBuilder::onDoctype);
            XML_SetEntityDeclHandler (parser, &TreeBuilder::onEntity);
            XML_SetParamEntityParsing (parser, XML_PARAM_ENTITY_PARSING_NEVER);
        }

        std::unique_ptr<juce::XmlElement> takeResult() { return refused ? nullptr : std::move (root); }

    private:
        struct Open
        {
            const XmlSchema::Rule* rule;
            std::unique_ptr<juce::XmlElement> element;
            std::vector<std::unique_ptr<juce::XmlElement>> children;
        };

        XML_Parser parser;
        const XmlSchema& schema;
        std::vector<Open> open;
        std::unique_ptr<juce::XmlElement> root;
        int depth = 0;
        int skipping = 0;        // levels inside an element that is not kept
        int elements = 0, attributes = 0;
        bool refused = false;

        void refuse()
        {
            refused = true;
            XML_StopParser (parser, XML_FALSE);
        }

        static TreeBuilder& self (void* data) { return *static_cast<TreeBuilder*> (data); }

        static void XMLCALL onStart (void* data, const XML_Char* name, const XML_Char** atts)
        {
            auto& b = self (data);
            if (b.refused)
                return;

            int count = 0;
            while (atts[count * 2] != nullptr)
                ++count;
            b.attributes += count;
            if (++b.elements > b.schema.limits.maxElements || b.attributes > b.schema.limits.maxAttributes
                || ++b.depth > maxXmlDepth)
            {
                b.refuse();
                return;
            }

            if (b.skipping > 0)
            {
                ++b.skipping;
                return;
            }

            const bool isDocument = b.open.empty();
            const auto* rule = b.schema.match (isDocument ? b.schema.documentRules() : b.open.back().rule->children, name);
            if (rule != nullptr && ! rule->required.empty())
            {
                bool present = false;
                for (int i = 0; i < count && ! present; ++i)
                    present = rule->required == atts[i * 2];
                if (! present)
                    rule = nullptr;
            }
            if (rule == nullptr)
            {
                if (isDocument)
                    b.refuse();
                else
                    b.skipping = 1;
                return;
            }

            auto element = std::make_unique<juce::XmlElement> (rule->keptAs);
            for (int i = 0; i < count; ++i)
            {
                for (size_t k = 0; k < rule->attributeNames.size(); ++k)
                {
                    if (rule->attributeNames[k] == atts[i * 2])
                    {
                        element->setAttribute (rule->attributeIds[k], fromParser (atts[i * 2 + 1], std::strlen (atts[i * 2 + 1])));
                        break;
                    }
                }
            }
            b.open.push_back ({ rule, std::move (element), {} });
        }

        static void XMLCALL onEnd (void* data, const XML_Char*)
        {
            auto& b = self (data);
            if (b.refused)
                return;
            --b.depth;
            if (b.skipping > 0)
            {
                --b.skipping;
                return;
            }
            if (b.open.empty())
                return;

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

        // Before or after the document element an instruction is passed over; inside it (where
        // juce::XmlDocument could loop for ever on one, so no file of ours holds one) the text is
        // refused, as it always was.
        static void XMLCALL onInstruction (void* data, const XML_Char*, const XML_Char*)
        {
            auto& b = self (data);
            if (b.depth > 0)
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

XmlSchema::XmlSchema (Limits l) : limits (l) {}

int XmlSchema::add (Rule r, std::initializer_list<int> children)
{
    r.children.assign (children.begin(), children.end());
    for (const auto& name : r.attributeNames)
        r.attributeIds.emplace_back (juce::String::fromUTF8 (name.c_str()));
    rules.push_back (std::move (r));
    return (int) rules.size() - 1;
}

int XmlSchema::element (const char* tag, const std::vector<std::string>& attributes, std::initializer_list<int> children)
{
    Rule r;
    r.tag = tag;
    r.keptAs = juce::Identifier (tag);
    r.attributeNames = attributes;
    return add (std::move (r), children);
}

int XmlSchema::element (const char* tag, std::initializer_list<const char*> attributes, std::initializer_list<int> children)
{
    return element (tag, std::vector<std::string> (attributes.begin(), attributes.end()), children);
}

int XmlSchema::anyElement (const char* keptAs, std::initializer_list<const char*> attributes, const char* required,
                           std::initializer_list<int> children)
{
    Rule r;
    r.keptAs = juce::Identifier (keptAs);
    r.attributeNames.assign (attributes.begin(), attributes.end());
    if (required != nullptr)
        r.required = required;
    return add (std::move (r), children);
}

void XmlSchema::accept (int rule)
{
    roots.push_back (rule);
}

const XmlSchema::Rule* XmlSchema::match (const std::vector<int>& among, const char* tag) const
{
    const Rule* any = nullptr;
    for (const int i : among)
    {
        const auto& r = rules[(size_t) i];
        if (r.tag.empty())
            any = &r;
        else if (r.tag == tag)
            return &r;
    }
    return any;
}

std::unique_ptr<juce::XmlElement> parseXmlSafely (const char* utf8, size_t numBytes, const XmlSchema& schema)
{
    if (utf8 == nullptr || numBytes == 0 || numBytes > (size_t) std::numeric_limits<int>::max() - 16
        || (juce::int64) numBytes > schema.limits.maxBytes)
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
        TreeBuilder builder (parser, schema);
        if (XML_Parse (parser, text.data(), (int) text.size(), XML_TRUE) == XML_STATUS_OK)
            result = builder.takeResult();
    }
    XML_ParserFree (parser);
    return result;
}

std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text, const XmlSchema& schema)
{
    return parseXmlSafely (text.toRawUTF8(), text.getNumBytesAsUTF8(), schema);
}

static bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    const auto status = std::filesystem::status (std::filesystem::u8path (file.getFullPathName().toStdString()), error);
    return ! error && std::filesystem::is_regular_file (status);
}

std::unique_ptr<juce::XmlElement> readXmlFileSafely (const juce::File& file, const XmlSchema& schema)
{
    // Beyond this, text validation and the parser's int-sized lengths would not hold.
    const auto maxBytes = juce::jmin (schema.limits.maxBytes, (juce::int64) std::numeric_limits<int>::max() - 16);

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

    return parseXmlSafely (static_cast<const char*> (data.getData()), (size_t) got, schema);
}
