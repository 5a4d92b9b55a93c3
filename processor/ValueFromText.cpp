#include "processor/ParameterTables.h"

#include <cmath>

namespace
{
    // Whether the parameter shows its value as a percentage (the same rule as the value texts).
    bool showsPercent (const ParamSpec& s)
    {
        return s.unit != "BPM" && s.kind != ParamKind::momentary && (s.min < 0.0f || s.max <= 2.0f);
    }

    // The number at the start of the text, with or without a sign, read the same in every locale;
    // none when the text starts with no digit.
    bool readNumber (const juce::String& text, double& number)
    {
        auto t = text.trimStart();
        const bool negative = t.startsWithChar ('-');
        if (negative || t.startsWithChar ('+'))
            t = t.substring (1).trimStart();
        if (! (juce::CharacterFunctions::isDigit (t[0]) || (t[0] == '.' && juce::CharacterFunctions::isDigit (t[1]))))
            return false;
        number = t.getDoubleValue();   // digits first: never "nan" or "inf"
        if (negative)
            number = -number;
        return std::isfinite (number);
    }
}

float valueFromText (const ParamSpec& s, const juce::String& text)
{
    const auto t = text.trim();

    if (s.kind == ParamKind::momentary)
    {
        if (t.equalsIgnoreCase ("ON"))
            return 1.0f;
        if (t.equalsIgnoreCase ("OFF"))
            return 0.0f;
    }

    double number = 0.0;
    if (! readNumber (t, number))
        return s.defaultValue;

    if (s.kind == ParamKind::momentary)
        return number >= 0.5 ? 1.0f : 0.0f;
    if (showsPercent (s))
        number /= 100.0;
    return (float) juce::jlimit ((double) s.min, (double) s.max, number);
}
