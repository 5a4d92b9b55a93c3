#include "panels/ThanksPage.h"

#include <cmath>

namespace talv::thanks
{
    namespace
    {
        // The page's own colours: it does not follow the skin.
        const juce::Colour backgroundTop { 0xff161615 }, backgroundBottom { 0xff0c0c0b };
        const juce::Colour glowCentre { 0x12fff4dc }, glowEdge { 0x00fff4dc };
        const juce::Colour quarterDark { 0x59000000 }, quarterLight { 0x06ffffff };
        const juce::Colour nameText { 0xffdcd8cc }, smallText { 0xff8a877e }, dimText { 0xff56544e };

        juce::Font itemFont (const Item& item)
        {
            return juce::Font (item.fontHeight, juce::Font::plain).withExtraKerningFactor (item.kerning);
        }

        // Undoes the context's scale, so that one unit is one device pixel where the scale allows
        // it exactly; returns the factor that turns the page's units into the new ones.
        float toDevicePixels (juce::Graphics& g)
        {
            const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
            if (! (scale > 0.0f) || ! std::isfinite (scale) || scale == 1.0f)
                return 1.0f;
            // The inverse whose product with the scale rounds to exactly 1, when a float next to
            // 1 / scale has one: then the renderer sees a plain translation.
            float inverse = 1.0f / scale;
            for (const float candidate : { inverse, std::nextafter (inverse, 0.0f), std::nextafter (inverse, 1.0e9f) })
                if (scale * candidate == 1.0f)
                {
                    inverse = candidate;
                    break;
                }
            g.addTransform (juce::AffineTransform::scale (inverse));
            return 1.0f / inverse;
        }

        // The background gradient over a page of height h and the glow centred at x, in the
        // units of `g`; the glow's reach is kept from a page of width w.
        void fillBackdrop (juce::Graphics& g, float w, float h, float glowCentreX)
        {
            g.setGradientFill (juce::ColourGradient (backgroundTop, 0.0f, 0.0f, backgroundBottom, 0.0f, h, false));
            g.fillAll();
            g.setGradientFill (juce::ColourGradient (glowCentre, glowCentreX, 0.35f * h, glowEdge, glowCentreX + 0.55f * w, 0.35f * h, true));
            g.fillAll();
        }

        juce::Colour baseColour (int kind)
        {
            return kind == ItemKind::smallLine ? smallText : kind == ItemKind::headingLine ? dimText : nameText;
        }
    }

    //==============================================================================
    NameSpot::NameSpot()
    {
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    NameSpot::~NameSpot() = default;

    void NameSpot::mouseUp (const juce::MouseEvent& e)
    {
        if (e.mods.isRightButtonDown())
            return;
        if (getLocalBounds().contains (e.x, e.y) && onClick)
            onClick();
    }

    //==============================================================================
    Page::Page (const juce::String& productTitle)
        : title (productTitle)
    {
        setWantsKeyboardFocus (true);
        // Its background gradient is opaque: while it shows, nothing beneath it is painted.
        setOpaque (true);
        setVisible (false);
    }

    Page::~Page()
    {
        keepKeyboard (false);
        stopTimer();
    }

    void Page::showOver (juce::Component& parent)
    {
        if (getParentComponent() != &parent)
            parent.addChildComponent (this);
        if (! onClose)
            onClose = [this]
            {
                stopTimer();
                setVisible (false);
            };
        setBounds (0, 0, parent.getWidth(), parent.getHeight());
        setVisible (true);
        scroll = 0.0f;
        clock = 0.0f;
        startTimer (33);
        toFront (true);
        grabKeyboardFocus();
    }

    void Page::close()
    {
        stopTimer();
        if (onClose)
            onClose();
    }

    void Page::scrollTo (float position)
    {
        scroll = clampScroll (position, contentHeight, (float) getHeight());
        repaint();
    }

    void Page::drawBackdrop (juce::Graphics& g, float k, float gx)
    {
        // One unit is one device pixel here. The background changes only down the page and the
        // glow only moves across it, so both are kept as one picture twice the page's width with
        // the glow centred at its middle column, and each frame copies the part that puts the
        // glow's centre at the pixel nearest its place (the glow moves by under half a pixel,
        // less than one level of its faint colour).
        const float w = (float) getWidth() * k, h = (float) getHeight() * k;
        const int dw = (int) std::ceil (w), dh = (int) std::ceil (h);   // a part-covered last column or row too
        const int centre = juce::roundToInt (gx * k);
        if (dw < 1 || dh < 1 || centre < 0 || centre > dw)
        {
            fillBackdrop (g, w, h, gx * k);
            return;
        }

        if (backdrop.getWidth() != 2 * dw || backdrop.getHeight() != dh || backdropUnits != juce::Point<float> (w, h))
        {
            backdrop = juce::Image (juce::Image::RGB, 2 * dw, dh, false, juce::SoftwareImageType());
            backdropUnits = { w, h };
            juce::Graphics bg (backdrop);
            fillBackdrop (bg, w, h, (float) dw);
        }
        g.drawImageAt (backdrop, centre - dw, 0);
    }

    //==============================================================================
    void Page::timerCallback()
    {
        const auto tick = timerTick (clock, getTimerInterval());
        clock = tick.clock;
        if (tick.intervalMs != getTimerInterval())
            startTimer (tick.intervalMs);
        repaint();
    }

    void Page::mouseMove (const juce::MouseEvent& e)
    {
        const int under = hoveredItem (items, scroll, e.position.x, e.position.y);
        if (under != hovered)
        {
            hovered = under;
            repaint();
        }
    }

    void Page::mouseExit (const juce::MouseEvent&)
    {
        if (hovered >= 0)
        {
            hovered = -1;
            repaint();
        }
    }

    void Page::mouseUp (const juce::MouseEvent&)
    {
        close();
    }

    void Page::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
    {
        scroll = wheelScroll (scroll, wheel.deltaY, contentHeight, (float) getHeight());
        repaint();
    }

    bool Page::keyPressed (const juce::KeyPress& key)
    {
        const auto k = pageKey (key);
        if (! k.handled)
            return false;
        if (k.close)
            close();
        else
            scrollTo (scroll + k.scrollBy);
        return true;
    }

    void Page::resized()
    {
        auto laid = layoutThanks ((float) getWidth(), (float) getHeight(), title, defaultMeasure());
        if (! laid.has_value())
            return;
        items = std::move (laid->items);
        contentHeight = laid->contentHeight;

        // The same fitting Graphics::drawFittedText does (centred, up to 3 lines, squeezed to 0.9),
        // done once per layout rather than three times per item on every frame.
        drawn.clear();
        drawn.reserve (items.size());
        for (const auto& item : items)
        {
            Drawn d;
            const auto font = itemFont (item);
            d.area = item.area.toNearestInt();
            if (item.text.isNotEmpty() && ! d.area.isEmpty())
                d.glyphs.addFittedText (font, item.text, (float) d.area.getX(), (float) d.area.getY(),
                                        (float) d.area.getWidth(), (float) d.area.getHeight(),
                                        juce::Justification::centred, 3, 0.9f);
            if (item.kind == ItemKind::headingLine)
                d.textWidth = font.getStringWidthFloat (item.text);
            drawn.push_back (std::move (d));
        }

        scroll = clampScroll (scroll, contentHeight, (float) getHeight());
    }

    void Page::visibilityChanged()
    {
        // The kept backdrop is a few megabytes at large sizes: not kept while hidden.
        if (! isVisible())
            backdrop = {};
        keepKeyboard (isVisible());
    }

    void Page::keepKeyboard (bool keep)
    {
        if (keep == keepingKeyboard)
            return;
        keepingKeyboard = keep;
        if (keep)
            juce::Desktop::getInstance().addFocusChangeListener (this);
        else
            juce::Desktop::getInstance().removeFocusChangeListener (this);
    }

    void Page::globalFocusChanged (juce::Component* focused)
    {
        // Only focus inside the page's own window: a dialog's window keeps what it took, and so
        // does a modal component in front of the page.
        if (focused == nullptr || focused == this || isParentOf (focused) || ! isShowing()
            || focused->getTopLevelComponent() != getTopLevelComponent()
            || isCurrentlyBlockedByAnotherModalComponent())
            return;
        grabKeyboardFocus();
    }

    //==============================================================================
    void Page::paint (juce::Graphics& g)
    {
        const float w = (float) getWidth(), h = (float) getHeight();

        // 1. The background, dark at the foot, and 2. a slow glow drifting across.
        const float gx = glowX (clock, w);
        {
            // Both gradients cover every pixel of the page, so they are drawn in device pixels:
            // under a scaled context (the editor at any size but 100 %) the renderer would map
            // every pixel back through the scale. Where one unit is then exactly one pixel, they
            // come from a kept picture; otherwise they are filled.
            const juce::Graphics::ScopedSaveState unscaled (g);
            const float k = toDevicePixels (g);
            if (g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f)
                drawBackdrop (g, k, gx);
            else
                fillBackdrop (g, w * k, h * k, gx * k);
        }

        // 3. Quarter lines.
        for (int i = 1; i <= 3; ++i)
        {
            const int x = juce::roundToInt ((float) i * w / 4.0f);
            g.setColour (quarterDark);
            g.fillRect (x, 0, 1, getHeight());
            g.setColour (quarterLight);
            g.fillRect (x + 1, 0, 1, getHeight());
        }

        // 4. The text runs, each fading in after the one before.
        for (size_t i = 0; i < items.size(); ++i)
        {
            const auto& item = items[i];
            const auto box = item.area.translated (0.0f, -scroll);
            if (box.getBottom() < 0.0f || box.getY() > h)
                continue;
            const float u = itemFade (clock, item.order);
            if (u <= 0.0f)
                continue;

            const bool lit = (int) i == hovered && item.kind == ItemKind::name;
            const float factor = itemBrightness (lit, box.getCentreX(), gx, w);
            const auto base = baseColour (item.kind);
            const auto colour = base.withBrightness (juce::jmin (1.0f, base.getBrightness() * factor)).withAlpha (u);

            // The glyphs were fitted at the unscrolled box; the scrolled box rounds to a whole
            // number of pixels away from it, so they move by exactly that.
            const auto& d = drawn[i];
            const auto area = box.toNearestInt();
            const float dy = (float) (area.getY() - d.area.getY());
            const auto drawGlyphs = [&] (juce::Colour c, int offset)
            {
                if (g.clipRegionIntersects (area.translated (0, offset)))
                {
                    g.setColour (c);
                    d.glyphs.draw (g, juce::AffineTransform::translation (0.0f, dy + (float) offset));
                }
            };
            drawGlyphs (juce::Colours::black.withAlpha (0.75f * u), -1);
            drawGlyphs (juce::Colours::white.withAlpha (0.05f * u), 1);
            drawGlyphs (colour, 0);

            if (item.kind == ItemKind::headingLine)
            {
                const float tw = d.textWidth;
                const float cx = box.getCentreX(), cy = box.getCentreY();
                g.setColour (dimText.withAlpha (0.6f * u));
                g.fillRect (juce::Rectangle<float> (cx - tw / 2.0f - 74.0f, cy, 56.0f, 1.0f));
                g.fillRect (juce::Rectangle<float> (cx + tw / 2.0f + 18.0f, cy, 56.0f, 1.0f));
            }
        }

        // 5. The hint line.
        g.setColour (dimText.withAlpha (hintAlpha (clock)));
        g.setFont (juce::Font (10.0f, juce::Font::plain));
        g.drawText (hintText (contentHeight, h), juce::Rectangle<float> (0.0f, h - 24.0f, w, 16.0f), juce::Justification::centred, true);
    }
}
