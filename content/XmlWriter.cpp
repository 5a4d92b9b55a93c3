#include "content/XmlWriter.h"
#include "content/FileNameBytes.h"
#include "content/XmlText.h"

#include <array>
#include <cstring>

namespace
{
    // JUCE's plain set: ASCII letters, digits and some punctuation, written as they are.
    constexpr bool isPlain (int c)
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return true;
        for (const char* p = " .,;:-()_+=?!$#@[]/|*%~{}'\\"; *p != 0; ++p)
            if (c == *p)
                return true;
        return false;
    }

    // The plain set as a table of bytes. Only ASCII characters are plain: every byte of a
    // character past U+007F is 0x80 or more, and NUL ends the text.
    constexpr auto plainBytes = []
    {
        std::array<bool, 256> plain {};
        for (int b = 1; b < 128; ++b)
            plain[(size_t) b] = isPlain (b);
        return plain;
    }();

    // Where escape puts what it writes: the text itself, or only its length.
    struct Appender
    {
        std::string& out;
        void operator+= (char c) { out += c; }
        void operator+= (const char* text) { out += text; }
        void operator+= (const std::string& text) { out += text; }
        void append (const char* text, size_t n) { out.append (text, n); }
    };

    struct Counter
    {
        size_t bytes = 0;
        void operator+= (char) { ++bytes; }
        void operator+= (const char* text) { bytes += std::strlen (text); }
        void operator+= (const std::string& text) { bytes += text.size(); }
        void append (const char*, size_t n) { bytes += n; }
    };

    // As JUCE escapes: in attribute values line ends too, in text they stay as they are. A
    // character the files cannot carry is written as U+FFFD (content/XmlText). Writing and
    // counting go through this one function, so a count is what is written.
    template <typename Out>
    void escape (Out& out, const juce::String& text, bool inAttribute)
    {
        // Runs of plain characters are taken whole (a state in JUCE's base-64 form is one run).
        const auto carried = xmlCarriedText (text);
        const auto* p = carried.toRawUTF8();
        for (;;)
        {
            const auto* run = p;
            while (plainBytes[(unsigned char) *p])
                ++p;
            out.append (run, (size_t) (p - run));
            if (*p == 0)
                return;

            // The carried text is well-formed UTF-8: a character of one or more bytes.
            juce::CharPointer_UTF8 at (p);
            const auto c = at.getAndAdvance();
            p = at.getAddress();
            switch (c)
            {
                case '&':  out += "&amp;"; break;
                case '"':  out += "&quot;"; break;
                case '>':  out += "&gt;"; break;
                case '<':  out += "&lt;"; break;
                default:
                    if (! inAttribute && (c == '\n' || c == '\r'))
                        out += (char) c;
                    else
                        out += "&#" + std::to_string ((juce::uint32) c) + ";";
                    break;
            }
        }
    }

    void escape (std::string& out, const juce::String& text, bool inAttribute)
    {
        Appender appender { out };
        escape (appender, text, inAttribute);
    }

    struct Writer
    {
        std::string& out;
        const char* newLine;   // empty on one line
        static constexpr int wrapLength = 60;

        void spaces (int n) { out.append ((size_t) juce::jmax (0, n), ' '); }

        // indent < 0: on one line.
        void element (const juce::XmlElement& e, int indent)
        {
            spaces (indent);
            if (e.isTextElement())
            {
                escape (out, e.getText(), false);
                return;
            }

            const auto tag = e.getTagName().toStdString();
            out += '<';
            out += tag;
            const int attributeIndent = indent + (int) e.getTagName().length() + 1;
            int lineLength = 0;
            for (int i = 0; i < e.getNumAttributes(); ++i)
            {
                if (lineLength > wrapLength && indent >= 0)
                {
                    out += newLine;
                    spaces (attributeIndent);
                    lineLength = 0;
                }
                const auto start = out.size();
                out += ' ';
                out += e.getAttributeName (i).toStdString();
                out += "=\"";
                escape (out, e.getAttributeValue (i), true);
                out += '"';
                lineLength += (int) (out.size() - start);
            }

            if (e.getFirstChildElement() == nullptr)
            {
                out += "/>";
                return;
            }

            out += '>';
            bool lastWasText = false;
            for (auto* child = e.getFirstChildElement(); child != nullptr; child = child->getNextElement())
            {
                if (child->isTextElement())
                {
                    escape (out, child->getText(), false);
                    lastWasText = true;
                    continue;
                }
                if (indent >= 0 && ! lastWasText)
                    out += newLine;
                element (*child, indent < 0 ? -1 : (lastWasText ? 0 : indent + 2));
                lastWasText = false;
            }
            if (indent >= 0 && ! lastWasText)
            {
                out += newLine;
                spaces (indent);
            }
            out += "</";
            out += tag;
            out += '>';
        }
    };
}

std::string xmlText (const juce::XmlElement& element, bool oneLine, bool withDeclaration)
{
    std::string out;
    const char* newLine = oneLine ? "" : "\r\n";
    if (withDeclaration)
    {
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        out += oneLine ? " " : "\r\n\r\n";
    }
    Writer { out, newLine }.element (element, oneLine ? -1 : 0);
    out += newLine;
    return out;
}

size_t xmlEscapedSize (const juce::String& text, bool inAttribute)
{
    Counter counter;
    escape (counter, text, inAttribute);
    return counter.bytes;
}

bool writeXmlFile (const juce::File& file, const juce::XmlElement& element)
{
    if (file == juce::File() || ! file.getParentDirectory().createDirectory().wasOk())
        return false;
    const auto text = xmlText (element, false);
    // Named within the file system's limit also when the file's own name takes all of it.
    const auto beside = temporaryFileBeside (file);
    if (beside == juce::File())
        return false;
    juce::TemporaryFile temp (file, beside);
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk() || ! out.write (text.data(), text.size()))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}
