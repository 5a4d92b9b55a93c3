#include "views/HarpPanel.h"
#include "views/HarpPanelChanges.h"
#include "views/HarpPanelText.h"
#include "views/OnScreen.h"
#include "editor/look/Drawing.h"
#include "editor/look/Skin.h"
#include "engine/Harmony.h"
#include "processor/TalvOskaProcessor.h"

#include <algorithm>
#include <cmath>

namespace talv::morvatek::ui
{
    namespace
    {
        using talv::oska::Colours::panel;
        using talv::oska::Colours::panelEdge;
        using talv::oska::Colours::dimText;
        using talv::oska::Colours::text;
        using talv::oska::Colours::accent;
        using talv::oska::Colours::accent2;

        juce::Colour noteColour (const talv::oska::Palette& p)
        {
            return talv::oska::contrastColour (p[dimText], p[panel], 5.0f);
        }

        juce::Path stringPath (const HarpStringGeometry& geo, int i, float sway, double tSeconds)
        {
            juce::Path path;
            const float top = geo.top[i];
            for (int k = 0; k <= 24; ++k)
            {
                const float u = (float) k / 24.0f;
                const juce::Point<float> point (harpSwayX (geo.x[i], sway, i, tSeconds, u), top + u * (geo.bottom - top));
                if (k == 0)
                    path.startNewSubPath (point);
                else
                    path.lineTo (point);
            }
            return path;
        }
    }

    HarpPanel::HarpPanel (TalvOskaProcessor& p)
        : processor (p),
          shownWatch (*this, [this] (bool onScreenNow)
          {
              if (onScreenNow)
              {
                  tick (clock());
                  quietTicks = 0;
                  startTimer (25);
              }
              else
              {
                  stopTimer();
              }
          })
    {
        setOpaque (false);
        setInterceptsMouseClicks (false, false);
    }

    HarpPanel::~HarpPanel()
    {
        stopTimer();
    }

    void HarpPanel::timerCallback()
    {
        // A window closed under the panel says nothing: it stops here, and starts again when it
        // shows.
        if (! talv::oska::ui::onScreen (*this))
        {
            stopTimer();
            return;
        }

        tick (clock());
    }

    juce::RectangleList<int> HarpPanel::tick (double nowMs)
    {
        poll (nowMs);
        auto areas = invalidateChanges (nowMs);

        // A second of ticks that repainted nothing (no string glows or sways, the marker stands,
        // no word or hint changed): the timer rests until lookAgain finds a change.
        quietTicks = areas.isEmpty() ? quietTicks + 1 : 0;
        if (quietTicks >= ticksBeforeRest && isTimerRunning())
            stopTimer();
        return areas;
    }

    void HarpPanel::lookAgain()
    {
        if (isTimerRunning() || ! talv::oska::ui::onScreen (*this))
            return;
        if (! tick (clock()).isEmpty())
        {
            quietTicks = 0;
            startTimer (25);
        }
    }

    // Repaints only what changed since the last tick (harpPanelChanges): the whole panel when its
    // hint, instrument or size changed or it has no strings; else the words when they changed,
    // the strings' band when their number changed, each string whose note changed or that still
    // glows and sways (and once more as its glow ends), and the marker where it was and is while
    // it glides. The tick glides the marker, so every paint draws it where the last repaint of
    // its place did.
    juce::RectangleList<int> HarpPanel::invalidateChanges (double nowMs)
    {
        std::array<float, kHarpParamCount> harp {};
        for (int i = 0; i < kHarpParamCount; ++i)
            harp[(size_t) i] = processor.harpRaw[i]->load();

        HarpPanelShown now;
        now.width = getWidth();
        now.height = getHeight();
        now.instrument = (int) processor.towerRaw[TowerIndex::instrument]->load();
        now.words = harpSettingsWords (display, harp[HarpIndex::rate]);
        now.hint = harpHint (display, now.instrument, harp, processor.held.lanes);
        now.stringCount = display.stringCount;
        std::copy (display.note, display.note + kHarpMaxStrings, now.note);
        std::copy (display.inPlayedOctave, display.inPlayedOctave + kHarpMaxStrings, now.inPlayedOctave);

        const int n = std::min ((int) display.stringCount, kHarpMaxStrings);
        for (int i = 0; i < n; ++i)
            now.glowing[i] = harpStringGlowing (memory, i, nowMs);

        if (display.running != 0 && juce::isPositiveAndBelow ((int) display.current, n))
        {
            markerX = harpMarkerStep (markerX, harpStringGeometry (now.width, now.height, n).x[display.current]);
            now.current = display.current;
            now.markerX = markerX;
        }
        ticked = true;

        const auto areas = shownValid ? harpPanelChanges (shown, now, talv::oska::plainFont (14.0f))
                                      : juce::RectangleList<int> (getLocalBounds());
        for (const auto& area : areas)
            repaint (area);

        shown = std::move (now);
        shownValid = true;
        return areas;
    }

    void HarpPanel::poll (double nowMs)
    {
        {
            const juce::SpinLock::ScopedLockType lock (processor.harp.harpDisplayLock);
            display = processor.harp.harpDisplay;
        }

        harpPanelPoll (memory, display, nowMs);
    }

    void HarpPanel::paintFrame (juce::Graphics& g, juce::Rectangle<float> area) const
    {
        talv::oska::drawPanel (g, area, 4.0f, "01  THE HARP");
    }

    void HarpPanel::paint (juce::Graphics& g)
    {
        const auto& p = talv::oska::currentPalette();
        const int w = getWidth(), h = getHeight();
        const int h0 = std::max (h, 86);
        const int usable = h0 - 86;
        const auto body = talv::oska::plainFont (14.0f);

        // 1. The frame.
        if (! frameDrawnBehind)
            paintFrame (g, getLocalBounds().toFloat());

        // 2. The settings words along the bottom. Here and below, a part a repaint does not reach
        // is skipped: most ticks repaint a few strings, the marker or the words.
        g.setFont (body);
        g.setColour (noteColour (p));
        if (g.clipRegionIntersects (harpWordsArea (w, h)))
            g.drawFittedText (harpSettingsWords (display, processor.harpRaw[HarpIndex::rate]->load()), harpWordsBox (w, h),
                              juce::Justification::centredLeft, 1, 0.8f);

        // 3. The hint.
        std::array<float, kHarpParamCount> harp {};
        for (int i = 0; i < kHarpParamCount; ++i)
            harp[(size_t) i] = processor.harpRaw[i]->load();
        const int instrument = (int) processor.towerRaw[TowerIndex::instrument]->load();
        const auto hint = harpHint (display, instrument, harp, processor.held.lanes);

        // 4. No strings: the hint and what to do, centred.
        if (display.stringCount <= 0)
        {
            g.setFont (talv::oska::skinFont (15.0f));
            g.setColour (harpHintIsPlain (hint) ? noteColour (p) : p[accent2]);
            g.drawFittedText (hint, { 22, 40, std::max (0, w - 44), std::max (h, 110) - 110 },
                              juce::Justification::centred, 2, 1.0f);

            const int half = usable / 2;
            const auto below = talv::oska::contrastColour (p[dimText].interpolatedWith (p[panel], 0.35f), p[panel], 3.0f);
            g.setFont (body);
            g.setColour (below);
            g.drawFittedText (harpEmptyText (instrument),
                              { 22, 58 + half, std::max (0, w - 44), std::max (0, usable - half - 18) },
                              juce::Justification::centredTop, 2, 1.0f);
            return;
        }

        // 5. The strings.
        const int n = std::min ((int) display.stringCount, kHarpMaxStrings);

        if (hint.isNotEmpty() && g.clipRegionIntersects ({ 14, 10, std::max (0, w - 28), 22 }))
        {
            g.setFont (body);
            g.setColour (p[accent2]);
            g.drawText (hint, juce::Rectangle<int> (16, 12, std::max (0, w - 32), 18), juce::Justification::centredRight, true);
        }

        const auto geo = harpStringGeometry (w, h, n);
        const auto frame = p[panelEdge].brighter (0.2f);
        const juce::PathStrokeType thin (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

        // The neck across the tops.
        if (g.clipRegionIntersects (juce::Rectangle<float>::leftTopRightBottom (geo.x[0] - geo.spacing / 2.0f, geo.top[0] - 6.0f,
                                                                               geo.x[n - 1] + geo.spacing / 2.0f, geo.top[n - 1])
                                        .getSmallestIntegerContainer().expanded (2)))
        {
            juce::Path neck;
            neck.startNewSubPath (geo.x[0] - geo.spacing / 2.0f, geo.top[0] - 3.0f);
            for (int i = 0; i < n; ++i)
                neck.lineTo (geo.x[i], geo.top[i] - 3.0f);
            neck.lineTo (geo.x[n - 1] + geo.spacing / 2.0f, geo.top[n - 1] - 3.0f);
            g.setColour (frame);
            g.strokePath (neck, thin);
        }

        // The base line under them.
        if (w - 44 >= 1)
        {
            g.setColour (frame);
            g.fillRect (22, (int) geo.bottom + 3, w - 44, 1);
        }

        const double now = clock();
        const double seconds = now / 1000.0;
        const auto nameColour = noteColour (p);

        for (int i = 0; i < n; ++i)
        {
            // Drawn within its own area: the renderer then clips its shapes against the few
            // rectangles of a repaint there, not against all of them.
            const auto area = harpStringArea (geo, i);
            if (! g.clipRegionIntersects (area))
                continue;
            const juce::Graphics::ScopedSaveState withinItsArea (g);
            g.reduceClipRegion (area);

            const bool isKey = display.inPlayedOctave[i] != 0;
            const float hand = harpGlow (now, memory.glowStart[0][i], kHandGlowMs);
            const float left = harpGlow (now, memory.glowStart[1][i], kHandGlowMs);
            const float canon = harpGlow (now, memory.glowStart[2][i], kCanonGlowMs);
            const auto look = harpStringLook (hand, left, canon, geo.spacing, isKey);
            const auto path = stringPath (geo, i, look.sway, seconds);

            auto colour = isKey ? p[text].withAlpha ((juce::uint8) 140) : p[dimText].withAlpha ((juce::uint8) 89);
            if (look.glowColour != 0)
                colour = colour.interpolatedWith (p[look.glowColour], look.glowMix);

            g.setColour (colour);
            g.strokePath (path, juce::PathStrokeType (look.width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

            if (look.haloAlpha > 0)
            {
                g.setColour (p[accent].withAlpha ((juce::uint8) look.haloAlpha));
                g.strokePath (path, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
            }

            g.setColour (isKey ? p[text].withAlpha ((juce::uint8) 204) : p[dimText].withAlpha ((juce::uint8) 128));
            g.fillEllipse (geo.x[i] - 1.5f, geo.top[i] - 4.5f, 3.0f, 3.0f);

            const juce::Rectangle<float> label (geo.x[i] - 16.0f, geo.bottom + 4.0f, 32.0f, 12.0f);
            if (harpStringLabelled (display.stringCount, isKey) && g.clipRegionIntersects (label.getSmallestIntegerContainer().expanded (2)))
            {
                g.setFont (body);
                g.setColour (look.litLabel ? p[accent] : nameColour);
                g.drawText (noteName (display.note[i]), label, juce::Justification::centred, true);
            }
        }

        // The marker on the string the hand is on glides toward it: on each tick of a live panel,
        // else on each paint (a picture taken without the timer).
        if (display.running != 0 && juce::isPositiveAndBelow ((int) display.current, n))
        {
            const int c = display.current;
            if (! ticked || markerX < 0.0f)
                markerX = harpMarkerGlide (markerX, geo.x[c]);

            if (const auto area = harpMarkerArea (geo, c, markerX); g.clipRegionIntersects (area))
            {
                const juce::Graphics::ScopedSaveState withinItsArea (g);
                g.reduceClipRegion (area);
                const float y = geo.top[c] + 0.55f * (geo.bottom - geo.top[c]);
                g.setColour (p[accent].withAlpha ((juce::uint8) 56));
                g.fillEllipse (markerX - 11.5f, y - 11.5f, 23.0f, 23.0f);
                g.setColour (p[accent]);
                g.fillEllipse (markerX - 5.5f, y - 5.5f, 11.0f, 11.0f);
            }
        }
    }
}
