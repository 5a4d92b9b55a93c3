#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Damaged XML that every reader of outside XML must refuse at once. The first is the text found
// by fuzzing that made juce::XmlDocument loop for ever (a non-ASCII letter in an attribute name,
// then "<?...?>" inside its value); the others vary it: non-ASCII letters in tag and attribute
// names, "<?" and "<!" inside values and text, forms left unterminated. Each comes bare and
// inside the document element the reader expects (`root`), so that a reader that looks only at
// the element's name goes on into it.
struct DamagedXml
{
    juce::String what;
    juce::String text;
};

inline std::vector<DamagedXml> damagedXml (const juce::String& root)
{
    const std::pair<const char*, const char*> inner[] {
        { "non-ASCII attribute name, instruction in its value", "<U \xd7\x89=\"<?" "?>\"/>" },
        { "the readable form", "<b \xc3\x97=\"<?" "?>x\"/>" },
        { "non-ASCII attribute name, instruction then text", "<b \xd7\x89=\"v\"/><?x y?>text" },
        { "non-ASCII tag name", "<\xd7\x89 a=\"1\"/><?x?>text" },
        { "non-ASCII letter inside a tag name", "<b\xc3\x97 a=\"<?\"/>x" },
        { "instruction opener in a value", "<b a=\"<?\"/>" },
        { "comment opener in a value", "<b a=\"<!--\"/>text" },
        { "declaration in a value", "<b a=\"<!DOCTYPE x>\"/>" },
        { "declaration in text", "text<!x y>more" },
        { "instruction in text, unterminated", "text<?x y" },
        { "comment in text, unterminated", "text<!-- x" },
        { "CDATA, unterminated", "<![CDATA[ x" },
        { "value unterminated", "<b a=\"<?" "?>x/>" },
        { "tag unterminated", "<b a=\"1\"" },
        { "empty close tag", "<b></>" },
        { "reference unterminated", "<b a=\"&#x\"/>&amp" },
    };

    std::vector<DamagedXml> cases;
    cases.push_back ({ "the text found by fuzzing", juce::String::fromUTF8 ("<T><U \xd7\x89=\"<?" "?>\"/></>") });
    for (const auto& [what, text] : inner)
    {
        const auto t = juce::String::fromUTF8 (text);
        cases.push_back ({ juce::String (what) + " (bare)", "<a>" + t + "</a>" });
        cases.push_back ({ juce::String (what) + " (in " + root + ")", "<" + root + ">" + t + "</" + root + ">" });
    }
    return cases;
}
