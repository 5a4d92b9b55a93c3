#include "views/TowerPanel.h"

#include "editor/look/Drawing.h"
#include "editor/look/Skin.h"
#include "engine/Harmony.h"
#include "processor/TalvOskaProcessor.h"
#include "views/TowerInk.h"
#include "views/TowerPanelGeometry.h"

namespace talv::oska::ui
{
    namespace
    {
        juce::Colour labelColour()
        {
            const auto& p = currentPalette();
            return contrastColour (p[Colours::dimText], p[Colours::panel], 5.0f);
        }

        // A tab's letter for a ringer that is off: the label colour 35 % of the way to the
        // panel, raised to a contrast of 3 when the blend falls below it.
        juce::Colour dimmedTabColour()
        {
            const auto& p = currentPalette();
            const auto blend = p[Colours::dimText].interpolatedWith (p[Colours::panel], 0.35f);
            return contrastRatio (blend, p[Colours::panel]) < 3.0 ? contrastColour (blend, p[Colours::panel], 3.0f) : blend;
        }
    }

    TowerPanel::TowerPanel (TalvOskaProcessor& p) : processor (p)
    {
        setOpaque (false);
        startTimer (33);
    }

    TowerPanel::~TowerPanel()
    {
        stopTimer();
    }

    // Repaints only when what the panel shows changed: a new copy of the block, or the call
    // flash starting or ending. A panel that repaints on every tick while nothing moves costs
    // the host's message thread for nothing (and the page behind it, as the panel is see-through).
    void TowerPanel::timerCallback()
    {
        if (! isShowing())
            return;

        TowerDisplay latest;
        {
            const juce::SpinLock::ScopedLockType lock (processor.tower.towerDisplayLock);
            latest = processor.tower.towerDisplay;
        }
        const auto now = juce::Time::getMillisecondCounter();
        flash.update (latest.callsTaken, now);
        if (! sameTowerPanel (latest, display, selected) || flash.accented (latest, selected, now) != paintedAccent)
            repaint();
    }

    void TowerPanel::mouseDown (const juce::MouseEvent& e)
    {
        const int tab = ringerTabAt (getWidth(), e.getPosition());
        if (tab < 0)
            return;
        selected = tab;
        repaint();
    }

    void TowerPanel::copyDisplay()
    {
        {
            const juce::SpinLock::ScopedLockType lock (processor.tower.towerDisplayLock);
            display = processor.tower.towerDisplay;
        }
        flash.update (display.callsTaken, juce::Time::getMillisecondCounter());
    }

    void TowerPanel::paintFrame (juce::Graphics& g, juce::Rectangle<float> area) const
    {
        drawPanel (g, area, 4.0f, towerPanelTitle());
    }

    void TowerPanel::paint (juce::Graphics& g)
    {
        // 1. A copy of the block, taken once; everything below draws from it.
        copyDisplay();
        paintedAccent = flash.accented (display, selected, juce::Time::getMillisecondCounter());

        // 2. The frame.
        if (! frameDrawnBehind)
            paintFrame (g, getLocalBounds().toFloat());

        // 3. The ringer tabs.
        paintTabs (g);

        // 4-6. The bells, the selected ringer's rows and its place; the hint while none rings.
        const int bellCount = shownBellCount (display);
        if (bellCount <= 0)
        {
            g.setColour (labelColour());
            g.setFont (plainFont (14.0f));
            g.drawFittedText (towerPanelHint(), towerHintBox (getWidth(), getHeight()).toNearestInt(),
                              juce::Justification::centred, 2);
        }
        else
        {
            paintBells (g, bellCount);
            paintRows (g, bellCount);
        }

        // 7-8. The two text lines.
        paintTextLines (g);
    }

    void TowerPanel::paintTabs (juce::Graphics& g)
    {
        const auto& p = currentPalette();
        g.setFont (plainFont (14.0f));
        for (int i = 0; i < 4; ++i)
        {
            const auto box = ringerTabBox (getWidth(), i);
            const bool isSelected = i == selected;
            g.setColour (inkColour (ringerTabFill (isSelected)));
            g.fillRoundedRectangle (box.toFloat(), 2.0f);

            switch (ringerTabInk (isSelected, display.ringers[i].on != 0))
            {
                case TabInk::accent: g.setColour (p[Colours::accent]); break;
                case TabInk::plain:  g.setColour (p[Colours::text]); break;
                case TabInk::dimmed: g.setColour (dimmedTabColour()); break;
            }
            g.drawText (ringerLetter (i), box, juce::Justification::centred, true);
        }
    }

    void TowerPanel::paintBells (juce::Graphics& g, int bellCount)
    {
        const auto& ringer = display.ringers[shownRinger (selected)];
        g.setFont (plainFont (14.0f));
        for (int i = 0; i < bellCount; ++i)
        {
            const auto spot = bellSpot (getWidth(), bellCount, i);
            const auto inks = bellInks (i, bellCount, bellStruckLast (ringer, i));

            g.setColour (inkColour (inks.fill));
            g.fillEllipse (spot.circle);
            g.setColour (inkColour (inks.outline));
            g.drawEllipse (spot.circle, 1.2f);
            g.setColour (inkColour (inks.number));
            g.drawText (juce::String (i + 1), spot.circle, juce::Justification::centred, true);

            g.setColour (labelColour());
            g.drawText (noteName (display.bell[i]), spot.nameBox, juce::Justification::centred, true);
        }
    }

    void TowerPanel::paintRows (juce::Graphics& g, int bellCount)
    {
        const auto& ringer = display.ringers[shownRinger (selected)];
        const auto rows = towerRowsLayout (getHeight(), ringer.rowCount);
        const float spacing = bellSpacing (getWidth(), bellCount);

        // The treble last, on top of the others.
        for (int b = bellCount - 1; b >= 0; --b)
        {
            juce::Path path;
            for (const auto& run : bellLineRuns (ringer, rows, spacing, b))
            {
                path.startNewSubPath (run.front());
                for (size_t k = 1; k < run.size(); ++k)
                    path.lineTo (run[k]);
            }
            if (path.isEmpty())
                continue;

            const auto stroke = bellLineStroke (b, bellCount);
            g.setColour (inkColour (stroke.ink));
            g.strokePath (path, juce::PathStrokeType (stroke.width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }

        if (const auto centre = placeMarkerCentre (ringer, rows, spacing))
        {
            g.setColour (currentPalette()[Colours::accent]);
            g.fillEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre (*centre));
        }
    }

    void TowerPanel::paintTextLines (juce::Graphics& g)
    {
        const auto& p = currentPalette();
        g.setFont (plainFont (14.0f));

        g.setColour (p[Colours::text]);
        g.drawText (towerStatusLine (display, selected), towerStatusBox (getWidth(), getHeight()),
                    juce::Justification::centredLeft, true);

        const bool accented = flash.accented (display, selected, juce::Time::getMillisecondCounter());
        g.setColour (accented ? p[Colours::accent] : labelColour());
        g.drawText (towerSecondLine (display, selected), towerSecondLineBox (getWidth(), getHeight()),
                    juce::Justification::centredLeft, true);
    }
}
