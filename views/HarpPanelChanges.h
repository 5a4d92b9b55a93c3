#pragma once

#include "views/HarpStrings.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// Which parts of the harp panel two ticks draw differently, so the panel repaints only those:
// with the tower feeding the harp its chord changes many times a second, a string glows and sways
// for about a second after each strike, and a whole repaint of the see-through panel repaints
// the page's picture behind all of it.
namespace talv::morvatek::ui
{
    // What the panel shows at one tick, as far as what it draws where goes.
    struct HarpPanelShown
    {
        int width = 0, height = 0;
        int instrument = -1;
        juce::String hint, words;
        int32_t stringCount = 0;
        int32_t note[kHarpMaxStrings] = {};
        uint8_t inPlayedOctave[kHarpMaxStrings] = {};
        bool glowing[kHarpMaxStrings] = {};   // swaying and fading at this tick
        int32_t current = -1;                 // the string the marker is on, -1 while it is not shown
        float markerX = -1.0f;                // where the marker is drawn while it shows
    };

    // What a string can touch: its line as far as it sways with its halo, the dot on its top and
    // its name below it.
    juce::Rectangle<int> harpStringArea (const HarpStringGeometry&, int i);

    // What the marker can touch when drawn at x on string `current` (its halo).
    juce::Rectangle<int> harpMarkerArea (const HarpStringGeometry&, int current, float x);

    // The settings words along the bottom: the band they sit in, and the box they are fitted
    // into (on one line, squeezed to 80 % at most).
    juce::Rectangle<int> harpWordsArea (int width, int height);
    juce::Rectangle<int> harpWordsBox (int width, int height);

    // The part of the words' band that shows other letters when the words `before` become
    // `after` in that font: every letter that differs or moved, in either, as high as the band.
    // Empty when both are laid out alike.
    juce::Rectangle<int> harpWordsChange (const juce::Font&, const juce::String& before, const juce::String& after,
                                          int width, int height);

    // Everything the strings draw across the panel: the neck over their tops, the strings, their
    // names, the base line and the marker, whatever their number, in a panel of that size.
    juce::Rectangle<int> harpStringsBand (int width, int height);

    // The areas to repaint when `after` replaces `before`: the whole panel for a new size,
    // instrument or hint or when the strings come or go (the hint then fills the middle or leaves
    // it); else the letters of the words that changed (in `wordsFont`) and, while there are
    // strings, the strings' band for a new number of strings, each string whose note or key
    // changed or that glows at either tick, and the marker's old and new place when it moved,
    // showed or hid. Empty when nothing drawn changed.
    juce::RectangleList<int> harpPanelChanges (const HarpPanelShown& before, const HarpPanelShown& after,
                                               const juce::Font& wordsFont);
}
