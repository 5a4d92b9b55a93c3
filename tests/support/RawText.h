#pragma once

#include <juce_core/juce_core.h>

#include <string>

// A juce::String holding exactly these bytes, as JUCE makes one from a file name.
inline juce::String rawText (const std::string& bytes)
{
    return juce::String (juce::CharPointer_UTF8 (bytes.c_str()), juce::CharPointer_UTF8 (bytes.c_str() + bytes.size()));
}

// The bytes a juce::String holds.
inline std::string rawBytes (const juce::String& s)
{
    return s.toRawUTF8();
}

// count times the character (UTF-8), after prefix.
inline juce::String repeated (const char* prefix, const char* character, int count)
{
    std::string bytes (prefix);
    for (int i = 0; i < count; ++i)
        bytes += character;
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}
