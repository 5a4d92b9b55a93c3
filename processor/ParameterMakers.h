/*
 * Builders that fill a ParamSpec for the parameter tables. The typed ones turn their arguments
 * into floats and a ParamKind and go through make, which writes the fields; choice then adds its
 * list to the result. Ranges and defaults are stored as given, with no check that a default lies
 * inside its range.
 */
#pragma once

#include "processor/ParameterTables.h"

// The five ways a parameter spec is made; fields a way does not name keep their defaults
// (no unit, no skew centre, no choices).
namespace paramspec
{
    inline ParamSpec make (const juce::String& id, const juce::String& name, int kind, float min, float max,
                           float def, float centre = 0.0f, const char* unit = "")
    {
        ParamSpec s;
        s.id = id; s.name = name; s.unit = unit; s.kind = kind;
        s.min = min; s.max = max; s.defaultValue = def; s.centre = centre;
        return s;
    }

    inline ParamSpec floating (const juce::String& id, const juce::String& name, float min, float max, float def,
                               float centre = 0.0f, const char* unit = "")
    {
        return make (id, name, ParamKind::floating, min, max, def, centre, unit);
    }

    inline ParamSpec integer (const juce::String& id, const juce::String& name, int min, int max, int def)
    {
        return make (id, name, ParamKind::integer, (float) min, (float) max, (float) def);
    }

    inline ParamSpec boolean (const juce::String& id, const juce::String& name, bool on)
    {
        return make (id, name, ParamKind::boolean, 0.0f, 1.0f, on ? 1.0f : 0.0f);
    }

    // Spans 0 to 1 like a boolean, but starts at 0, the key at rest, and takes no default.
    inline ParamSpec momentary (const juce::String& id, const juce::String& name)
    {
        return make (id, name, ParamKind::momentary, 0.0f, 1.0f, 0.0f);
    }

    inline ParamSpec choice (const juce::String& id, const juce::String& name, juce::StringArray choices, int def)
    {
        // The value is an index into the list, so five choices give 0 to 4. The size must be read
        // before the list is moved away below.
        auto s = make (id, name, ParamKind::choice, 0.0f, (float) (choices.size() - 1), (float) def);
        s.choices = std::move (choices);
        return s;
    }
}
