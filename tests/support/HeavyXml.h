#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// Well-formed XML that costs a reader work or memory out of proportion to its size unless the
// reader bounds it, each filling about `bytes` bytes: references to control characters (which
// JUCE writes for them) by the hundred thousand, in a value the reader keeps and in text;
// distinct tag and attribute names by the hundred thousand; a million empty elements; elements
// carrying thousands of attributes; one entry the reader reads repeated; and elements inside a
// VALUE, text then an element holding one (JUCE 7.0.5's writer crashes on that shape).
//
// `root` is the document element the reader expects, `entry` an element it reads with one '%'
// where a value goes (for example <PARAM id="tempo" value="%"/>).
struct HeavyXml
{
    std::string what;
    std::string text;
};

inline std::vector<HeavyXml> heavyXml (const std::string& root, const std::string& entry, size_t bytes)
{
    const auto open = "<" + root + ">";
    const auto close = "</" + root + ">";
    const auto room = bytes > open.size() + close.size() + 64 ? bytes - open.size() - close.size() - 64 : 0;

    // Pieces while the next one fits: a piece of 40 kB that ran past the room would make the
    // document larger than the reader's cap, refused by its size before a byte is parsed.
    auto filled = [&] (auto&& piece)
    {
        std::string body;
        body.reserve (bytes);
        for (size_t i = 0;; ++i)
        {
            const auto next = piece (i);
            if (body.size() + next.size() > room)
                break;
            body += next;
        }
        return open + body + close;
    };
    auto entryWith = [&entry] (const std::string& value)
    {
        const auto at = entry.find ('%');
        return entry.substr (0, at) + value + entry.substr (at + 1);
    };

    std::vector<HeavyXml> cases;
    {
        std::string flood;
        while (flood.size() + entry.size() + 4 < room)
            flood += "&#1;";
        cases.push_back ({ "control-character references in a value", open + entryWith (flood) + close });
    }
    cases.push_back ({ "control-character references in text", filled ([] (size_t) { return std::string ("&#1;&#31;"); }) });
    cases.push_back ({ "distinct tag and attribute names",
                       filled ([] (size_t i) { const auto n = std::to_string (i); return "<t" + n + " a" + n + "=\"1\"/>"; }) });
    cases.push_back ({ "empty elements", filled ([] (size_t) { return std::string ("<e/>"); }) });
    {
        std::string heavy = "<e";
        for (int i = 0; i < 4096; ++i)
            heavy += " a" + std::to_string (i) + "=\"1\"";
        heavy += "/>";
        cases.push_back ({ "elements with 4096 attributes", filled ([&heavy] (size_t) { return heavy; }) });
    }
    cases.push_back ({ "one entry repeated", filled ([&] (size_t i) { return entryWith (std::to_string (i % 100)); }) });
    cases.push_back ({ "elements inside a VALUE",
                       filled ([] (size_t i) { return "<VALUE name=\"k" + std::to_string (i) + "\">text<B><C/></B></VALUE>"; }) });
    return cases;
}
