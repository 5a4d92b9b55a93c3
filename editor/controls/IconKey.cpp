/*
 * Paints a header key as a line icon on a 14 by 14 grid centred in the button, over a tinted
 * background while the key is pressed or toggled on. The palette is read at each paint, so a skin
 * change shows at the next repaint. iconColour picks the colour, then the switch on type draws the
 * shape, partly through local helpers that take grid coordinates.
 */
#include "editor/controls/IconKey.h"
#include "editor/look/Skin.h"

#include <cmath>

namespace talv::oska::ui
{
    IconKey::IconKey (const juce::String& keyText, int iconType)
        : juce::Button (keyText), type (iconType)
    {
        setButtonText (keyText);
        setTooltip (keyText);
    }

    juce::Colour IconKey::iconColour (bool highlighted) const
    {
        const auto& p = currentPalette();
        // The order of the tests is the priority: disabled hides the toggled accent, and the
        // accent hides the highlight.
        if (! isEnabled())
            return p[Colours::dimText].withAlpha ((juce::uint8) 89);
        if (getToggleState())
            return p[Colours::accent];
        return highlighted ? p[Colours::text] : p[Colours::dimText];
    }

    void IconKey::paintButton (juce::Graphics& g, bool highlighted, bool down)
    {
        const auto& p = currentPalette();
        const float w = (float) getWidth(), h = (float) getHeight();
        const bool t = getToggleState();

        if (down || t)
        {
            g.setColour (p[Colours::accent].withAlpha ((juce::uint8) (p.style == 1 ? 36 : 51)));
            g.fillRoundedRectangle ({ 1.0f, 1.0f, juce::jmax (0.0f, w - 2), juce::jmax (0.0f, h - 2) },
                                    p.style == 1 ? 3.0f : h / 2.0f);
        }

        g.setColour (iconColour (highlighted));
        // type is public and can change after construction; outside 0 to 6 the key keeps its
        // background and draws no icon.
        if (type < 0 || type > 6)
            return;

        const float ox = (w - 14.0f) / 2.0f, oy = (h - 14.0f) / 2.0f;
        auto at = [ox, oy] (float x, float y) { return juce::Point<float> (ox + x, oy + y); };
        auto dot = [&g, &at] (float cx, float cy, float d)
        {
            const auto c = at (cx, cy);
            g.fillEllipse (c.x - d / 2, c.y - d / 2, d, d);
        };
        auto line = [&g, &at] (float x1, float y1, float x2, float y2, float thickness)
        {
            g.drawLine (juce::Line<float> (at (x1, y1), at (x2, y2)), thickness);
        };

        switch (type)
        {
            case 0:
                g.drawRoundedRectangle ({ ox, oy, 14, 14 }, 2.5f, 1.3f);
                for (auto c : { juce::Point<float> (3.92f, 3.92f), { 10.08f, 3.92f }, { 7, 7 }, { 3.92f, 10.08f }, { 10.08f, 10.08f } })
                    dot (c.x, c.y, 2.4f);
                break;

            case 1:
            case 2:
            {
                // Angles are radians, clockwise from 12 o'clock. Undo sweeps from 1.2 back to
                // -1.9; redo negates both, and s mirrors the arrowhead with them.
                const float a = type == 1 ? 1.2f : -1.2f, b = type == 1 ? -1.9f : 1.9f;
                const float s = type == 1 ? 1.0f : -1.0f;
                juce::Path arc;
                arc.addCentredArc (ox + 7, oy + 8.5f, 5.5f, 5.0f, 0.0f, a, b, true);
                g.strokePath (arc, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                // The arc's end point, from the same centre and radii as addCentredArc above, so
                // they must change together: for undo, b = -1.9 gives about (1.8, 10.1) on the
                // grid.
                const auto E = at (7 + 5.5f * std::sin (b), 8.5f - 5.0f * std::cos (b));
                juce::Path head;
                head.addTriangle (E.x - 3.2f * s, E.y - 2.6f, E.x + 1.2f * s, E.y + 1.4f, E.x - 3.4f * s, E.y + 2.4f);
                g.fillPath (head);
                break;
            }

            case 3:
                g.drawEllipse (ox, oy, 14, 14, 1.3f);
                line (7, 7, 7, 3, 1.3f);
                line (7, 7, 10.5f, 8.5f, 1.3f);
                break;

            case 4:
                g.drawEllipse (ox + 2, oy + 2, 10, 10, 1.3f);
                // Line and dot lie on one ray to the lower left, ending 4 and 7.4 units from the
                // centre, so the dot falls outside the ring of radius 5.
                line (7, 7, 7 - 2.701853f, 7 + 2.949575f, 1.4f);
                dot (7 - 4.998427f, 7 + 5.456714f, 2.2f);
                break;

            case 5:
                g.drawEllipse (ox, oy, 14, 14, 1.3f);
                // Multiples of pi, symmetrical about 1.0 at the bottom, which leaves the top free
                // for the notch.
                for (float a : { 0.3f, 0.65f, 1.0f, 1.35f, 1.7f })
                {
                    const float angle = a * juce::MathConstants<float>::pi;
                    dot (7 + 4 * std::sin (angle), 7 - 4 * std::cos (angle), 2.2f);
                }
                g.fillRect (juce::Rectangle<float> (ox + 5.7f, oy + 0.6f, 2.6f, 2.0f));
                break;

            case 6:
            {
                juce::Path wave;
                for (int i = 0; i <= 28; ++i)
                {
                    const float m = (float) i / 28.0f;
                    // Two and a half sine cycles under an envelope falling from 1 to 0: at m = 0.5
                    // the swing is 5 * 0.25 = 1.25 units, and the wave ends on the middle line.
                    const auto pt = at (14 * m, 7 - 5 * (1 - m) * (1 - m) * std::sin (5 * juce::MathConstants<float>::pi * m));
                    if (i == 0) wave.startNewSubPath (pt); else wave.lineTo (pt);
                }
                g.strokePath (wave, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                break;
            }

            default:
                break;
        }
    }
}
