#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// Which parts of the lanes view a change of the playing steps draws differently, so the view
// repaints only those: the harp moves its steps several times a second, and a whole repaint of
// the see-through view repaints the page's picture behind all of it.
namespace talv::morvatek::ui
{
    // The pixels a step's cell can touch when painted (its values, the outline of a playing
    // step and their antialiased edges), in the view's own units, rounded outward.
    juce::Rectangle<int> laneCellArea (int w, int lane, int step);

    // What a lane's row of cells can touch: its first cell's area to its last's.
    juce::Rectangle<int> laneRowArea (int w, int lane);

    // The areas of a view w wide to repaint when the seven playing steps go from `before` to
    // `after` (-1 none): the old and the new cell of each lane whose step changed, for the lanes
    // whose row outlines its playing step (`outlined`, a lane that is on). A step outside 0..31
    // draws nothing. Empty when nothing drawn changed.
    juce::RectangleList<int> lanesPlayingChanges (int w, const int32_t* before, const int32_t* after, const bool* outlined);
}
