/*
 * Sets up a Page by size, wheel movement and pointer position, then renders it twice into software
 * images: once through its own paint and once through paintWithFittedText. The reference reads the
 * layout, scroll, hovered item and clock back from the same Page, so a mismatch points to how
 * things are drawn, not to where the layout put them. Order matters in the set-up: scrolling comes
 * before hovering, because the pointer position is worked out from the current scroll, and the
 * clock is set before both pictures are taken.
 */
#include "panels/ThanksPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

// The thank-you page draws each item's text from glyphs laid out once per layout, and its
// background and glow from a kept picture in device pixels. These tests paint it against a plain
// reference that fills both gradients and fits every text afresh with Graphics::drawFittedText on
// every frame: the pictures must agree to within one level per channel at every moment of the
// animation, scroll position, hovered name and scale, an uneven one
// among them.

namespace
{
    using namespace talv::thanks;

    // The page painted the plain way, from the page's own layout and state.
    void paintWithFittedText (const Page& page, juce::Graphics& g)
    {
        // The colours are written out here and not read from the page, so a change of more than
        // one level in the page's palette fails the comparison until it is made here too.
        const juce::Colour backgroundTop { 0xff161615 }, backgroundBottom { 0xff0c0c0b };
        const juce::Colour glowCentre { 0x12fff4dc }, glowEdge { 0x00fff4dc };
        const juce::Colour quarterDark { 0x59000000 }, quarterLight { 0x06ffffff };
        const juce::Colour nameText { 0xffdcd8cc }, smallText { 0xff8a877e }, dimText { 0xff56544e };

        const float w = (float) page.getWidth(), h = (float) page.getHeight();
        const float clock = page.animationClock(), scroll = page.scrollPosition();

        g.setGradientFill (juce::ColourGradient (backgroundTop, 0.0f, 0.0f, backgroundBottom, 0.0f, h, false));
        g.fillAll();
        // glowX, itemFade, itemBrightness and hintAlpha are called, not worked out again, so this
        // reference gives no independent check of their formulas.
        const float gx = glowX (clock, w);
        // The second point only sets the radius, 0.55 of the width: a page 1000 wide and 610 high
        // gets a radius of 550 around y 213.5. Both ends share one RGB value and differ in alpha
        // alone, so the glow fades without shifting in hue.
        g.setGradientFill (juce::ColourGradient (glowCentre, gx, 0.35f * h, glowEdge, gx + 0.55f * w, 0.35f * h, true));
        g.fillAll();
        for (int i = 1; i <= 3; ++i)
        {
            // A width of 1000 puts the dark lines at 250, 500 and 750, with the light line one
            // unit to the right of each.
            const int x = juce::roundToInt ((float) i * w / 4.0f);
            g.setColour (quarterDark);
            g.fillRect (x, 0, 1, page.getHeight());
            g.setColour (quarterLight);
            g.fillRect (x + 1, 0, 1, page.getHeight());
        }

        const auto& items = page.laidOut();
        for (size_t i = 0; i < items.size(); ++i)
        {
            const auto& item = items[i];
            const auto box = item.area.translated (0.0f, -scroll);
            // Both tests are strict, so a box that just touches the top or bottom edge is still
            // drawn.
            if (box.getBottom() < 0.0f || box.getY() > h)
                continue;
            const float u = itemFade (clock, item.order);
            if (u <= 0.0f)
                continue;

            // The index is compared as a signed int, so a negative hovered index matches no item.
            // Only names light up; a hovered heading or small line keeps its usual brightness.
            const bool lit = (int) i == page.hoveredIndex() && item.kind == ItemKind::name;
            const float factor = itemBrightness (lit, box.getCentreX(), gx, w);
            const auto base = item.kind == ItemKind::smallLine ? smallText : item.kind == ItemKind::headingLine ? dimText : nameText;
            const auto colour = base.withBrightness (juce::jmin (1.0f, base.getBrightness() * factor)).withAlpha (u);

            const auto font = juce::Font (item.fontHeight, juce::Font::plain).withExtraKerningFactor (item.kerning);
            // Rounding must follow the scroll. With y 10.4 and scroll 0.6 the box lands on 9.8 and
            // rounds to 10, while rounding the two separately would give 10 - 1 = 9, a whole row
            // off.
            const auto area = box.toNearestInt();
            g.setFont (font);
            g.setColour (juce::Colours::black.withAlpha (0.75f * u));
            // The dark copy one unit up and the faint light copy one unit down go first, so that
            // the coloured text covers them and only their edges show. All three need the same
            // fitting arguments, or the copies would break or squeeze differently from the text.
            g.drawFittedText (item.text, area.translated (0, -1), juce::Justification::centred, 3, 0.9f);
            g.setColour (juce::Colours::white.withAlpha (0.05f * u));
            g.drawFittedText (item.text, area.translated (0, 1), juce::Justification::centred, 3, 0.9f);
            g.setColour (colour);
            g.drawFittedText (item.text, area, juce::Justification::centred, 3, 0.9f);

            if (item.kind == ItemKind::headingLine)
            {
                // The rules start 18 units from the measured text and are 56 long. For text 100
                // wide centred on 500 they run from 376 to 432 and from 568 to 624.
                const float tw = font.getStringWidthFloat (item.text);
                const float cx = box.getCentreX(), cy = box.getCentreY();
                g.setColour (dimText.withAlpha (0.6f * u));
                g.fillRect (juce::Rectangle<float> (cx - tw / 2.0f - 74.0f, cy, 56.0f, 1.0f));
                g.fillRect (juce::Rectangle<float> (cx + tw / 2.0f + 18.0f, cy, 56.0f, 1.0f));
            }
        }

        g.setColour (dimText.withAlpha (hintAlpha (clock)));
        g.setFont (juce::Font (10.0f, juce::Font::plain));
        // The hint is placed from the bottom edge without the scroll offset, so it stays put while
        // the items move.
        g.drawText (hintText (page.laidOutHeight(), h), juce::Rectangle<float> (0.0f, h - 24.0f, w, 16.0f), juce::Justification::centred, true);
    }

    template <typename Paint>
    juce::Image picture (const Page& page, float scale, Paint&& paint)
    {
        // The size is rounded to whole device pixels: 610 at scale 1.75 is 1067.5 and becomes 1068
        // rows. A software image is asked for so that both pictures go through the same renderer
        // whatever the platform's default image type is.
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) page.getWidth() * scale),
                           juce::roundToInt ((float) page.getHeight() * scale), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        paint (g);
        return image;
    }

    struct Difference
    {
        int largest = 0;      // the largest difference in one channel of one pixel
        int pixels = 0;       // pixels that differ at all
    };

    // Both images must have the same size, since the loops run over the size of a alone. Two
    // pictures of one page at one scale meet that.
    Difference compare (const juce::Image& a, const juce::Image& b)
    {
        Difference d;
        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto ca = pa.getPixelColour (x, y), cb = pb.getPixelColour (x, y);
                const int most = std::max ({ std::abs (ca.getRed() - cb.getRed()), std::abs (ca.getGreen() - cb.getGreen()),
                                             std::abs (ca.getBlue() - cb.getBlue()), std::abs (ca.getAlpha() - cb.getAlpha()) });
                d.largest = std::max (d.largest, most);
                d.pixels += most > 0 ? 1 : 0;
            }
        return d;
    }

    // Pixels brighter than the page's darkest possible background by more than a few levels.
    int lightPixels (const juce::Image& image)
    {
        int n = 0;
        const juce::Image::BitmapData p (image, juce::Image::BitmapData::readOnly);
        // The limit of 64 clears even the lit background: the top colour's green is 22, and the
        // glow at its strongest (18 of 255) lifts it to about 38.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += p.getPixelColour (x, y).getGreen() > 0x40 ? 1 : 0;
        return n;
    }

    void hover (Page& page, int index)
    {
        // The index must be that of a laid-out item. Taking off the scroll turns the item's
        // position into the page's own coordinates, which is what a mouse event carries.
        const auto at = page.laidOut()[(size_t) index].area.translated (0.0f, -page.scrollPosition()).getCentre();
        const auto now = juce::Time::getCurrentTime();
        page.mouseMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                          &page, &page, now, at, now, 0, false));
    }

    void scrollBy (Page& page, float deltaY)
    {
        // The braces zero the fields that are not set here. A negative deltaY moves the page down,
        // towards larger scroll positions.
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = deltaY;
        const auto now = juce::Time::getCurrentTime();
        page.mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                               &page, &page, now, {}, now, 0, false), wheel);
    }

    int firstName (const Page& page, bool fromTheEnd)
    {
        const auto& items = page.laidOut();
        for (int k = 0; k < (int) items.size(); ++k)
        {
            // k counts up in both directions and only i is mirrored: with five items searched from
            // the end, k = 0 looks at index 4.
            const int i = fromTheEnd ? (int) items.size() - 1 - k : k;
            if (items[(size_t) i].kind == ItemKind::name)
                return i;
        }
        return -1;
    }
}

TEST (ThanksPaint, KeptGlyphsAndBackdropPaintWhatFittingAndFillingEachFramePainted)
{
    // A page tall enough to fit and centre its content, and one so short that it scrolls; the
    // wheel steps leave fractional scroll positions that round either way.
    struct Case { const char* what; int width, height; float wheel; bool nameFromTheEnd; };
    const Case cases[] {
        { "fits, top", 1000, 610, 0.0f, false },
        { "fits, narrow", 640, 610, 0.0f, true },
        { "scrolls, top", 1000, 300, 0.0f, false },
        { "scrolls, part way", 1000, 300, -0.5837f, true },
        { "scrolls, to the end", 1000, 300, -40.0f, true },
    };
    const float clocks[] { 0.0f, 0.31f, 0.77f, 1.6f, 12.0f, 47.3f };

    for (const auto& c : cases)
    {
        Page page ("TALV OSKA");
        page.setBounds (0, 0, c.width, c.height);
        ASSERT_FALSE (page.laidOut().empty()) << c.what;
        if (c.wheel != 0.0f)
        {
            scrollBy (page, c.wheel);
            ASSERT_GT (page.scrollPosition(), 0.0f) << c.what;
        }

        // The state without hover has to come first, because the page is reused and nothing here
        // moves the pointer off the name again.
        for (const bool hovered : { false, true })
        {
            if (hovered)
            {
                hover (page, firstName (page, c.nameFromTheEnd));
                ASSERT_GE (page.hoveredIndex(), 0) << c.what;
            }

            // The scale changes on each inner pass and the same page lives on, so a picture kept
            // for one scale and wrongly reused at the next shows up as a difference.
            for (const float clock : clocks)
                for (const float scale : { 1.0f, 1.75f, 1.3f })
                {
                    SCOPED_TRACE (juce::String (c.what) + ", hovered " + (hovered ? "yes" : "no") + ", clock "
                                  + juce::String (clock) + ", scale " + juce::String (scale));
                    page.setAnimationClock (clock);
                    const auto drawn = picture (page, scale, [&] (juce::Graphics& g) { page.paint (g); });
                    const auto fitted = picture (page, scale, [&] (juce::Graphics& g) { paintWithFittedText (page, g); });

                    const auto d = compare (drawn, fitted);
                    EXPECT_LE (d.largest, 1) << d.pixels << " pixels differ";
                    // Early in the animation the items may still be faded out, so the check for
                    // visible text is made at the late clocks alone, 12 and 47.3.
                    if (clock > 10.0f)
                    {
                        EXPECT_GT (lightPixels (fitted), 2000);   // the comparison is over text, not an empty page
                    }
                }
        }
    }
}
