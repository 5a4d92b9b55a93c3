#include "content/XmlWriter.h"
#include "content/FileNameBytes.h"
#include "content/XmlText.h"

#include <cstring>

namespace
{
    // JUCE's plain set: ASCII letters, digits and some punctuation. strchr compares one byte, so
    // only a character below 128 may be looked up in it.
    bool isPlain (juce::juce_wchar c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || (c > 0 && c < 128 && std::strchr (" .,;:-()_+=?!$#@[]/|*%~{}'\\", (int) c) != nullptr);
    }

    // As JUCE escapes: in attribute values line ends too, in text they stay as they are. A
    // character the files cannot carry is written as U+FFFD (content/XmlText).
    void escape (std::string& out, const juce::String& text, bool inAttribute)
    {
        const auto carried = xmlCarriedText (text);
        for (auto p = carried.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            if (isPlain (c))
            {
                out += (char) c;
                continue;
            }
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
