#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The tower page's controls as a catalogue: which parameter each one binds, how, with what text,
// caption and tooltip. The editor builds and binds from these rows in this order (later rows lie
// in front); tests loop over the same rows.
namespace TowerControls
{
    enum class Binding { none, combo, toggle, knob };

    struct Row
    {
        const char* name;        // the editor member
        Binding binding;
        int parameter;           // tower index; -1 for keys bound to no parameter
        const char* text;        // button text or knob caption ("" for none)
        const char* tooltip;
        int midiTarget;          // -1 for none
        const char* style;       // "" when the binding sets it
    };

    // BOB to the view key (built before the harp page), then INPUT to the TAKE chip.
    const std::vector<Row>& beforeHarpPage();
    const std::vector<Row>& afterHarpPage();

    // The INSTRUMENT keys' tooltips.
    juce::String instrumentTooltip (int instrument);
    extern const char* const instrumentTexts[3];

    // One ringer strip's controls; parameter = 16 + 13 r + offset, except REV and KEY, which bind
    // 74 + 2 r and 75 + 2 r.
    struct StripRow
    {
        const char* name;
        Binding binding;
        int offset;        // within the ringer's block; -1 REV, -2 KEY
        const char* word;
        const char* ending;
    };
    const std::vector<StripRow>& stripRows();
    int stripParameter (const StripRow& row, int ringer);
    juce::String stripTooltip (const StripRow& row, int ringer);

    // Header keys: text, style, tooltip, MIDI target.
    struct HeaderRow
    {
        const char* name;
        const char* text;
        const char* style;
        const char* tooltip;
        int midiTarget;
    };
    const std::vector<HeaderRow>& headerRows();
    juce::String headerTooltip (const juce::String& name);
}
