/*
 * Draws the editor's buttons, menus, combo boxes, sliders, knobs, tooltips and value bubbles in
 * the colours of the current palette, with two looks chosen by the palette's style number. The
 * drawing methods read the palette at each call, while stock JUCE widgets use colours copied into
 * the look-and-feel, which must be refreshed after a palette change. Buttons and knobs choose
 * variants through component properties. Tooltip sizing and painting share one text layout, so
 * their margins must stay equal. A holder object installs the look as JUCE's default and takes it
 * out again.
 */
#include "editor/look/LookAndFeel.h"
#include "editor/look/Drawing.h"
#include "editor/look/Fonts.h"
#include "editor/look/Skin.h"

#include <cmath>

namespace talv::oska
{
    namespace
    {
        // The half-pixel inset puts the centre of a 1 px outline in the middle of the edge pixels,
        // so it stays sharp and inside: a width of 100 gives 0.5 to 99.5. Sizes below 1 are
        // clamped to an empty area.
        juce::Rectangle<float> innerArea (int w, int h)
        {
            return { 0.5f, 0.5f, (float) juce::jmax (0, w - 1), (float) juce::jmax (0, h - 1) };
        }

        // Screen y grows downwards, so the cosine is subtracted: angle 0 is the top and pi/2 the
        // right. JUCE's centred arcs count angles the same way, which keeps ticks and pointers in
        // line with the arcs.
        juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
        {
            // Angles clockwise from 12 o'clock.
            return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
        }
    }

    // Used both to size a tooltip and to paint it; a font or wrapping set in just one of the two
    // places would make the text miss its box. The text colour is fixed into the layout, so a
    // layout should not be kept over a palette change.
    juce::TextLayout tooltipLayout (const juce::String& text, float maxWidth)
    {
        juce::AttributedString s;
        s.append (text, plainFont (14.0f), currentPalette()[Colours::text]);
        s.setJustification (juce::Justification::topLeft);
        s.setWordWrap (juce::AttributedString::byWord);
        s.setLineSpacing (0.0f);
        juce::TextLayout layout;
        layout.createLayout (s, maxWidth);
        return layout;
    }

    LookAndFeel::LookAndFeel()
        : typeface (sharedSairaTypeface())
    {
        // Text asking for the default sans-serif face now gets this one, which plainFont relies
        // on.
        setDefaultSansSerifTypeface (typeface);
        refreshColours();
    }

    LookAndFeel::~LookAndFeel()
    {
        // Drops this object's reference; the process-wide pointer in sharedSairaTypeface still
        // holds the face.
        typeface = nullptr;
    }

    // These are copies, so a palette change reaches widgets that look colours up by id only after
    // this is called again.
    void LookAndFeel::refreshColours()
    {
        const auto& p = currentPalette();
        setColour (juce::ResizableWindow::backgroundColourId, p[0]);
        setColour (juce::PopupMenu::backgroundColourId, p[3]);
        setColour (juce::PopupMenu::textColourId, p[8]);
        setColour (juce::PopupMenu::headerTextColourId, p[7]);
        // The highlighted row swaps its colours: its text takes entry 3, which is also the menu's
        // background.
        setColour (juce::PopupMenu::highlightedBackgroundColourId, p[9]);
        setColour (juce::PopupMenu::highlightedTextColourId, p[3]);
        setColour (juce::TooltipWindow::backgroundColourId, p[3]);
        setColour (juce::TooltipWindow::textColourId, p[8]);
        setColour (juce::AlertWindow::backgroundColourId, p[1]);
        setColour (juce::AlertWindow::textColourId, p[8]);
        setColour (juce::TextEditor::backgroundColourId, p[3]);
        setColour (juce::TextEditor::textColourId, p[8]);
        setColour (juce::TextEditor::outlineColourId, p[6]);
        setColour (juce::TextEditor::focusedOutlineColourId, p[9]);
        setColour (juce::TextButton::buttonColourId, p[4]);
        setColour (juce::TextButton::textColourOffId, p[8]);
        setColour (juce::BubbleComponent::backgroundColourId, p[3]);
        setColour (juce::BubbleComponent::outlineColourId, p[2]);
    }

    // A button without the property counts as "pill". An unknown value is returned as it is and
    // ends up in the pill branch of the drawing code.
    juce::String LookAndFeel::styleOf (const juce::Component& c)
    {
        return c.getProperties().getWithDefault ("style", "pill").toString();
    }

    //==============================================================================
    void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool highlighted, bool down)
    {
        const auto& p = currentPalette();
        const auto style = styleOf (button);
        const auto area = innerArea (button.getWidth(), button.getHeight());
        const float w = area.getWidth(), h = area.getHeight();

        // A preset button shows its hover in the text colour alone.
        if (style == "preset")
            return;

        if (style == "tab")
        {
            if (! button.getToggleState())
                return;
            // w and h are one less than the button's size, so the half pixel restores the true
            // centre: a button 80 wide has w 79 and cx 40.
            const float cx = w / 2.0f + 0.5f, b = h + 0.5f;
            if (p.style == 1)
            {
                // A wider bar at a quarter of full opacity is laid down first as a glow; the thin
                // solid bar must follow to stay on top of it.
                g.setColour (p[Colours::accent].withAlpha ((juce::uint8) 64));
                g.fillRoundedRectangle ({ cx - 16, b - 5, 32, 5 }, 2.5f);
                g.setColour (p[Colours::accent]);
                g.fillRoundedRectangle ({ cx - 12, b - 3, 24, 1.5f }, 1.0f);
            }
            else
            {
                g.setColour (p[Colours::accent]);
                g.fillRoundedRectangle ({ cx - 9, b - 3, 18, 2.5f }, 1.0f);
            }
            return;
        }

        if (style == "icon")
        {
            if (highlighted || down)
            {
                g.setColour (p.style == 1 ? p[Colours::accent].withAlpha ((juce::uint8) 31) : p[Colours::raised]);
                g.fillRoundedRectangle (area, h / 2.0f);
            }
            return;
        }

        // "pill", "acid" and anything else.
        const auto accent = style == "acid" ? p[Colours::accent2] : p[Colours::accent];
        // An unselected button passes its hover state on as the box's lit flag, and down has no
        // effect here.
        if (! button.getToggleState())
        {
            drawBox (g, area, highlighted);
            return;
        }
        // The fill must fit the text colour picked in buttonTextColour: here a faint tint under
        // accent-coloured text, in the other look a solid accent under text in the well colour.
        if (p.style == 1)
        {
            g.setColour (accent.withAlpha ((juce::uint8) 46));
            g.fillRoundedRectangle (area, 3.0f);
            g.setColour (accent);
            g.drawRoundedRectangle (area, 3.0f, 1.2f);
        }
        else
        {
            g.setColour (accent);
            g.fillRoundedRectangle (area, h / 2.0f);
        }
    }

    // Picks the colour by button style, then by selection and hover. It must follow the branches
    // of drawButtonBackground, since a selected button's text is read against the fill drawn
    // there.
    juce::Colour LookAndFeel::buttonTextColour (const juce::Button& button, bool highlighted)
    {
        const auto& p = currentPalette();
        const auto style = styleOf (button);
        // The plain dim colour may be too weak to read, so it is raised to a contrast of 5 against
        // the panel.
        const auto dim = contrastColour (p[Colours::dimText], p[Colours::panel], 5.0f);
        juce::Colour c;

        if (style == "tab")
            c = button.getToggleState() ? p[Colours::text]
              : highlighted ? p[Colours::text].withAlpha ((juce::uint8) 204) : dim;
        else if (style == "icon")
            c = highlighted ? p[Colours::text] : dim;
        else if (style == "preset")
            c = highlighted ? p[Colours::accent] : p[Colours::text];
        else if (button.getToggleState())
            c = p.style == 1 ? (style == "acid" ? p[Colours::accent2] : p[Colours::accent]) : p[Colours::well];
        else
            c = highlighted ? p[Colours::text] : dim;

        // Comes last so that a disabled button ignores hover and selection.
        if (! button.isEnabled())
        {
            // The dim colour is made opaque because the contrast functions ignore alpha, then
            // moved 35% towards the panel: a channel of 200 over a panel of 40 becomes about 144.
            // If that falls below a contrast of 3, it is raised again.
            c = p[Colours::dimText].withAlpha ((juce::uint8) 255).interpolatedWith (p[Colours::panel], 0.35f);
            if (contrastRatio (c, p[Colours::panel]) < 3.0)
                c = contrastColour (c, p[Colours::panel], 3.0f);
        }
        return c;
    }

    void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
    {
        const auto style = styleOf (button);
        juce::Font font = style == "tab"    ? skinFont (currentPalette().style == 1 ? 12.5f : 15.0f)
                        : style == "preset" ? plainFont (16.5f)
                        : style == "icon"   ? plainFont (16.0f)
                                            : plainFont (14.0f);
        g.setFont (font);
        g.setColour (buttonTextColour (button, highlighted));
        // The final true shortens text that does not fit with an ellipsis.
        g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
    }

    //==============================================================================
    void LookAndFeel::drawResizableFrame (juce::Graphics&, int, int, const juce::BorderSize<int>&) {}

    void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
    {
        const auto& p = currentPalette();
        g.fillAll (p[Colours::well]);
        g.setColour (p.style == 1 ? p[Colours::accent].withAlpha ((juce::uint8) 76) : p[Colours::panelEdge]);
        // This 1 px frame lies within the 4 px border given by getPopupMenuBorderSize, so the menu
        // items do not cover it.
        g.drawRect (juce::Rectangle<float> (0, 0, (float) width, (float) height), 1.0f);
    }

    juce::Font LookAndFeel::getPopupMenuFont() { return plainFont (15.0f); }
    int LookAndFeel::getPopupMenuBorderSize() { return 4; }

    //==============================================================================
    void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
    {
        const auto& p = currentPalette();
        const auto area = innerArea (width, height);
        // The true includes child components. The text label covers most of the box, and the hover
        // would be lost over it otherwise.
        drawBox (g, area, box.isMouseOver (true));

        // Puts the arrow's centre 10.5 px from the right edge: in a box 100 wide it is at 89.5 and
        // the arrow spans 86 to 93.
        const float ax = area.getWidth() + 0.5f - 10.0f, ay = area.getHeight() / 2.0f + 0.5f;
        juce::Path arrow;
        arrow.addTriangle (ax - 3.5f, ay - 1.5f, ax + 3.5f, ay - 1.5f, ax, ay + 2.5f);
        g.setColour (box.isEnabled() ? p[Colours::accent].withAlpha ((juce::uint8) 204)
                                     : p[Colours::dimText].withAlpha ((juce::uint8) 102));
        g.fillPath (arrow);
    }

    juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox&) { return plainFont (14.0f); }

    void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
    {
        // Leaves 14 px on the right for the arrow: in a box 100 wide the label ends at 86, just
        // where the arrow begins. Change the two together.
        label.setBounds (4, 0, box.getWidth() - 18, box.getHeight());
        label.setFont (getComboBoxFont (box));
        // The label keeps a copy of the colour, so a new palette shows only after this method has
        // run again.
        label.setColour (juce::Label::textColourId, currentPalette()[Colours::text]);
        if (label.getJustificationType() != juce::Justification::centredLeft)
            label.setJustificationType (juce::Justification::centredLeft);
    }

    //==============================================================================
    void LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float, float, juce::Slider::SliderStyle, juce::Slider& slider)
    {
        // Draws a horizontal slider whatever style is passed in: sliderPos is taken as an x
        // coordinate and the track is centred on the height.
        const auto& p = currentPalette();
        const float cy = (float) y + (float) height / 2.0f;
        const float t = p.style == 0 ? 3.0f : 2.0f;

        g.setColour (p[Colours::track]);
        g.fillRoundedRectangle ({ (float) x, cy - t / 2, (float) width, t }, t / 2);

        // A range reaching below zero fills from the middle of the track, which is where zero lies
        // when the range is symmetric. With x 0, width 200 and sliderPos 60, the bar covers 60 to
        // 100.
        const bool fromMiddle = slider.getMinimum() < 0.0;
        const float s = fromMiddle ? (float) x + (float) width / 2.0f : (float) x;
        const float left = juce::jmin (sliderPos, s), length = std::abs (sliderPos - s);

        if (p.style == 1)
        {
            // The glow reaches 3 px above and below the track and is drawn before the solid bar,
            // which would be tinted by it otherwise.
            g.setColour (p[Colours::accent].withAlpha ((juce::uint8) 51));
            g.fillRoundedRectangle ({ left, cy - t / 2 - 3, length, t + 6 }, 3.0f);
            if (fromMiddle)
            {
                g.setColour (p[Colours::dimText]);
                g.fillRect (juce::Rectangle<float> (s - 0.5f, cy - 5, 1, 10));
            }
        }
        g.setColour (p[Colours::accent]);
        g.fillRoundedRectangle ({ left, cy - t / 2, length, t }, t / 2);

        // The handle comes last so that it covers the end of the value bar.
        g.setColour (p[Colours::text]);
        if (p.style == 0)
            g.fillEllipse (sliderPos - 4.5f, cy - 4.5f, 9.0f, 9.0f);
        else
            g.fillRect (juce::Rectangle<float> (sliderPos - 1.5f, cy - 6, 3, 12));
    }

    void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float proportion,
                                        float start, float end, juce::Slider& slider)
    {
        const auto& p = currentPalette();
        // The 2 px margin counts towards the size class: a 60 px knob has d 56 and is still small,
        // a 61 px one is large.
        const juce::Rectangle<float> area ((float) x + 2, (float) y + 2, (float) juce::jmax (0, width - 4), (float) juce::jmax (0, height - 4));
        const float d = juce::jmin (area.getWidth(), area.getHeight());
        const float R = d / 2.0f;
        const auto centre = area.getCentre();
        const bool large = d > 56.0f;
        const bool enabled = slider.isEnabled();

        // V is the value's angle and O the angle the value arc starts from: the middle of the
        // travel for a knob with the "bipolar" property, else its start. With start -2.4, end 2.4
        // and proportion 0.25, V is -1.2, and a bipolar knob fills from -1.2 to 0.
        const float V = start + proportion * (end - start);
        const bool bipolar = (bool) slider.getProperties().getWithDefault ("bipolar", false);
        const float O = bipolar ? (start + end) / 2.0f : start;
        // The arc and the tick test need ascending angles, and V lies before O on the negative
        // side of a bipolar knob.
        const float lo = juce::jmin (V, O), hi = juce::jmax (V, O);
        const bool hover = slider.isMouseOverOrDragging();
        const auto K = enabled ? p[Colours::accent] : p[Colours::dimText];

        auto arc = [centre] (float radius, float from, float to)
        {
            juce::Path path;
            path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
            return path;
        };

        if (p.style == 1)
        {
            // n counts the gaps, so 37 or 25 ticks are drawn, both ends included. Both numbers
            // divide by 12, so a long tick falls on each end and a tick on the middle.
            const int n = large ? 36 : 24;
            for (int i = 0; i <= n; ++i)
            {
                const float a = start + (float) i * (end - start) / (float) n;
                const float L = i % 6 == 0 ? 6.0f : 4.0f;
                // The small tolerance keeps rounding from switching off a tick that lies right at
                // the value or the origin.
                const bool lit = enabled && a >= lo - 0.001f && a <= hi + 0.001f;
                g.setColour (lit ? p[Colours::accent].withAlpha ((juce::uint8) 230) : p[Colours::track].brighter (0.25f));
                g.drawLine (juce::Line<float> (onCircle (centre, R - 1, a), onCircle (centre, R - L, a)), 1.2f);
            }

            // The radii step inwards from the ticks: a large knob with R 30 has its ring at 19 and
            // its hub at 11.
            const float r = large ? R - 11 : R - 9;
            g.setColour (p[Colours::track]);
            g.strokePath (arc (r, start, end), juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

            // At the origin there is no arc to show, and the rounded line ends would still leave a
            // dot there.
            if (std::abs (V - O) > 0.01f)
            {
                const auto value = arc (r, lo, hi);
                // A wide faint stroke under a narrow solid one makes the glow. Both use K, so a
                // disabled knob glows in the dim colour.
                g.setColour (K.withAlpha ((juce::uint8) 46));
                g.strokePath (value, juce::PathStrokeType (large ? 9.0f : 7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                g.setColour (K);
                g.strokePath (value, juce::PathStrokeType (large ? 2.5f : 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            }

            const float rb = large ? r - 8 : r - 6;
            g.setColour (p[Colours::well].withAlpha ((juce::uint8) 230));
            g.fillEllipse (centre.x - rb, centre.y - rb, 2 * rb, 2 * rb);
            g.setColour (p[Colours::accent].withAlpha ((juce::uint8) (hover ? 153 : 64)));
            g.drawEllipse (centre.x - rb, centre.y - rb, 2 * rb, 2 * rb, 1.0f);

            const float dot = large ? 5.0f : 4.0f;
            const auto tip = onCircle (centre, 0.8f * rb, V);
            g.setColour (p[Colours::text].withAlpha ((juce::uint8) (enabled ? 255 : 102)));
            g.fillEllipse (tip.x - dot / 2, tip.y - dot / 2, dot, dot);
            return;
        }

        // The 1.5 px inset is half the thicker stroke, so the ring stays within R at both sizes.
        const float r = R - 1.5f;
        const float T = large ? 3.0f : 2.0f;
        const juce::PathStrokeType stroke (T, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        g.setColour (p[Colours::track]);
        g.strokePath (arc (r, start, end), stroke);
        if (std::abs (V - O) > 0.01f)
        {
            g.setColour (K);
            g.strokePath (arc (r, lo, hi), stroke);
        }

        const float rb = R - T - 4;
        // Leaves the ring alone when there is no room for a hub, which is the case for a small
        // knob with R of 6 or less.
        if (rb > 0.0f)
        {
            g.setGradientFill (juce::ColourGradient (p[Colours::raised].brighter (hover ? 0.18f : 0.1f), centre.x, centre.y - rb,
                                                     p[Colours::well], centre.x, centre.y + rb, false));
            g.fillEllipse (centre.x - rb, centre.y - rb, 2 * rb, 2 * rb);
            g.setColour (p[Colours::panelEdge].brighter (0.15f));
            // One pixel less across, with the half-pixel offset, keeps the outline inside the hub;
            // the clamp stops a tiny hub from giving a negative size.
            const float side = juce::jmax (0.0f, 2 * rb - 1);
            g.drawEllipse (centre.x - rb + 0.5f, centre.y - rb + 0.5f, side, side, 1.0f);

            g.setColour (p[Colours::text].withAlpha ((juce::uint8) (enabled ? 242 : 102)));
            g.drawLine (juce::Line<float> (onCircle (centre, 0.35f * rb, V), onCircle (centre, 0.85f * rb, V)), large ? 2.5f : 1.8f);
        }
    }

    //==============================================================================
    juce::Rectangle<int> LookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                        juce::Rectangle<int> parentArea)
    {
        const auto layout = tooltipLayout (tipText, 300.0f);
        // 22 and 16 are twice the margins of 11 and 8 in drawTooltip. Rounding up matters: a box
        // even slightly narrower than the layout could wrap the text onto another line when
        // painted.
        const int W = (int) std::ceil (layout.getWidth()) + 22;
        const int H = (int) std::ceil (layout.getHeight()) + 16;

        // The tooltip opens towards the roomier side. In a parent from 0 to 1000 with W 200, a
        // pointer at 700 puts it at 488, to the left; one at 300 puts it at 316, to the right.
        const int x = screenPos.x > parentArea.getX() + parentArea.getWidth() / 2 ? screenPos.x - 12 - W : screenPos.x + 16;
        const int y = screenPos.y > parentArea.getY() + parentArea.getHeight() / 2 ? screenPos.y - 8 - H : screenPos.y + 20;

        // Keeps the tooltip within the parent. For a tooltip larger than the parent, jmax holds
        // the upper limit at the lower one, so it starts at the parent's edge and its size is cut
        // below.
        const int cx = juce::jlimit (parentArea.getX(), parentArea.getX() + juce::jmax (0, parentArea.getWidth() - W), x);
        const int cy = juce::jlimit (parentArea.getY(), parentArea.getY() + juce::jmax (0, parentArea.getHeight() - H), y);
        return { cx, cy, juce::jmin (W, parentArea.getWidth()), juce::jmin (H, parentArea.getHeight()) };
    }

    namespace
    {
        // The box behind a tooltip and a value bubble.
        void drawTipBox (juce::Graphics& g, juce::Rectangle<float> box)
        {
            const auto& p = currentPalette();
            const float c = p.style == 0 ? 6.0f : 3.0f;
            g.setColour (p[Colours::well].withAlpha ((juce::uint8) 247));
            g.fillRoundedRectangle (box, c);
            g.setColour (p.style == 1 ? p[Colours::accent].withAlpha ((juce::uint8) 128) : p[Colours::panelEdge].brighter (0.2f));
            // Reduced by half a pixel so that the 1 px outline is not cut off at the component's
            // edge.
            g.drawRoundedRectangle (box.reduced (0.5f), c, 1.0f);
        }
    }

    void LookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
    {
        drawTipBox (g, { 0, 0, (float) width, (float) height });

        // Wraps at the width left between the margins, which gives the same lines as
        // getTooltipBounds unless the box was cut to fit its parent.
        tooltipLayout (text, (float) (width - 22))
            .draw (g, { 11.0f, 8.0f, (float) juce::jmax (0, width - 22), (float) juce::jmax (0, height - 16) });
    }

    void LookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>&,
                                  const juce::Rectangle<float>& body)
    {
        // Only the body is drawn; the tip position is ignored, so the bubble has no pointer.
        drawTipBox (g, body);
    }

    juce::Font LookAndFeel::getSliderPopupFont (juce::Slider&)
    {
        return plainFont (14.0f);
    }

    int LookAndFeel::getSliderPopupPlacement (juce::Slider&)
    {
        // The flags let JUCE choose between above and below; the bubble is not placed at the
        // slider's sides.
        return juce::BubbleComponent::above | juce::BubbleComponent::below;
    }

    //==============================================================================
    SharedLookAndFeel::SharedLookAndFeel()
    {
        // JUCE keeps a bare pointer and does not own the object, so look must not go away while it
        // is the default.
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
    }

    SharedLookAndFeel::~SharedLookAndFeel()
    {
        // Resets the default only if it is still this look, so that one installed later by other
        // code stays. This runs before the member look is destroyed, and nullptr brings back
        // JUCE's own default.
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == &look)
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
}
