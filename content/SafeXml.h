#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Reading XML that comes from outside (map files, stored state, preset files, the settings
// files). No byte of it reaches juce::XmlDocument: the text is parsed by expat, a parser made for
// untrusted input, and the juce::XmlElement tree is built from its callbacks.
//
// Every format says what it reads (XmlSchema): its document elements and, for each element, the
// attributes it reads and the elements it may hold. Everything else is dropped while parsing: an
// element no rule names is passed over with everything inside it, an attribute no rule names is
// not kept, and text is never kept (no format here reads any). So no name from outside enters
// JUCE's global string pool (every kept name is the rule's own juce::Identifier), no unknown part
// of a file is kept or written back, and the tree holds only elements, which JUCE's writer and
// juce::ValueTree handle in any shape.
//
// Work and memory are bounded by the file, linearly: a text larger than the format's maxBytes, or
// holding more start tags than maxElements or more attributes than maxAttributes (counted whether
// kept or not), is refused before a tree is built from it past that point.
//
// The text is read as UTF-8 whatever its declaration says. It is also refused when it is not
// well-formed XML (expat's rules: an unknown entity, a stray '&', a name given twice in one tag,
// markup left open...), when its document element is one the format does not name, when a
// processing instruction stands inside the document element (no file of ours holds one), when it
// holds a DOCTYPE or ENTITY declaration (no entity is ever expanded and no external file is ever
// read), or when its elements nest deeper than maxXmlDepth.
//
// Attribute values keep what juce::XmlDocument made of them: references are decoded, and the
// references to control characters that JUCE writes for them (&#1; ... &#31;, which XML 1.0
// does not allow) read as those characters; a reference to no character at all (U+0000, a
// surrogate, past U+10FFFF), which JUCE's writer writes for one held in a text, reads as U+FFFD.
// A reference may have any number of digits (XML allows leading zeros) and reads the same.
constexpr int maxXmlDepth = 128;

class XmlSchema
{
public:
    struct Limits
    {
        juce::int64 maxBytes;
        int maxElements;
        int maxAttributes;
    };

    explicit XmlSchema (Limits limits);

    // An element the format reads, by its tag: the attributes kept and the rules of the elements
    // it may hold. Returns the rule's number, for the rules that hold it.
    int element (const char* tag, std::initializer_list<const char*> attributes,
                 std::initializer_list<int> children = {});

    // The same with the attribute names in a list.
    int element (const char* tag, const std::vector<std::string>& attributes, std::initializer_list<int> children = {});

    // An element of any tag not named by the other rules of its parent, kept under the name
    // keptAs; with required, only when it carries that attribute (else it is dropped).
    int anyElement (const char* keptAs, std::initializer_list<const char*> attributes,
                    const char* required = nullptr, std::initializer_list<int> children = {});

    // A rule the document element may match (several may be accepted).
    void accept (int rule);

    const Limits limits;

    struct Rule
    {
        std::string tag;                 // empty: any other tag
        juce::Identifier keptAs;
        std::vector<std::string> attributeNames;
        std::vector<juce::Identifier> attributeIds;
        std::string required;
        std::vector<int> children;
    };

    // The rule for an element of this tag among the given rules, or null.
    const Rule* match (const std::vector<int>& among, const char* tag) const;

    const std::vector<int>& documentRules() const noexcept { return roots; }
    const Rule& rule (int index) const { return rules[(size_t) index]; }

private:
    int add (Rule r, std::initializer_list<int> children);

    std::vector<Rule> rules;
    std::vector<int> roots;
};

// The document element of UTF-8 bytes (a byte order mark is allowed), as the schema keeps it;
// null when they are refused.
std::unique_ptr<juce::XmlElement> parseXmlSafely (const char* utf8, size_t numBytes, const XmlSchema& schema);
std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::String& text, const XmlSchema& schema);

// Reads a file of UTF-8 XML text and parses it as above. Null when the file is missing, not a
// regular file, larger than the schema's maxBytes, unreadable, or refused by parseXmlSafely.
std::unique_ptr<juce::XmlElement> readXmlFileSafely (const juce::File& file, const XmlSchema& schema);
