#pragma once

#include <juce_graphics/juce_graphics.h>

// The ARC preview on the harp page's TIME + ARC sub-page: the arc's shape over its bars drawn at
// its depth in a well, every bar numbered, and a play head where the phrase is now. What it
// touches and what a change of it repaints, so the page repaints the play head's old and new
// column as it moves rather than the whole ARC panel with its controls on every tick.
namespace talv::morvatek::ui
{
    // The shape's level (0..1) at a point f (0..1) of the phrase, for ARC SHAPE's index.
    float arcShapeAt (int shape, float f);

    // The well the preview is drawn in, inside the ARC panel's area.
    juce::Rectangle<float> arcPreviewWell (juce::Rectangle<int> arc);

    // The curve of a shape at a depth (0..1) across the well.
    juce::Path arcPreviewCurve (juce::Rectangle<int> arc, int shape, float depth);

    // The play head's column at a phase (0..1), -1 for none (a phase below 0).
    int arcPlayheadX (juce::Rectangle<int> arc, float phase);

    // All the preview can touch: the well, the curve's stroke and its sharpest joins, the bar
    // numbers and the play head.
    juce::Rectangle<int> arcPreviewArea (juce::Rectangle<int> arc);

    // What the preview draws from: ARC on, its depth, its shape's index, its number of bars and
    // the play head's column (-1 none; none either while ARC is off).
    struct ArcPreviewShown
    {
        bool on = false;
        float depth = 0.0f;
        int shape = 0;
        int bars = 1;
        int playheadX = -1;

        bool operator== (const ArcPreviewShown& o) const noexcept
        {
            return on == o.on && depth == o.depth && shape == o.shape && bars == o.bars && playheadX == o.playheadX;
        }
    };

    // The areas to repaint when `after` replaces `before`: the whole preview when anything but
    // the play head changed, else the play head's old and new column. Empty when nothing changed.
    juce::RectangleList<int> arcPreviewChanges (const ArcPreviewShown& before, const ArcPreviewShown& after,
                                                juce::Rectangle<int> arc);
}
