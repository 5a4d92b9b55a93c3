#include "views/TowerPanel.h"

#include "editor/look/Drawing.h"
#include "editor/look/Skin.h"
#include "engine/Harmony.h"
#include "processor/TalvOskaProcessor.h"
#include "views/OnScreen.h"
#include "views/TowerInk.h"
#include "views/TowerPanelChanges.h"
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

    TowerPanel::TowerPanel (TalvOskaProcessor& p)
        : processor (p),
          shown (*this, [this] (bool onScreenNow)
          {
              // Shown (again): the whole repaint that follows draws the latest block.
              if (onScreenNow)
              {
                  copyDisplay();
                  quietTicks = 0;
                  startTimer (33);
              }
              else
              {
                  stopTimer();
              }
          })
    {
        setOpaque (false);
    }

    TowerPanel::~TowerPanel()
    {
        stopTimer();
    }

    // Takes a copy of the block and repaints only the parts where it draws differently from the
    // copy on screen: the busiest tower moves a bell and the place marker on every tick but its
    // rows once a row, and the page behind this see-through panel repaints with it. The copy on
    // screen changes only here (and with a whole repaint), so every part left alone still shows
    // what the copy draws.
    void TowerPanel::timerCallback()
    {
        // A window closed under the panel says nothing: it stops here, and starts again when it
        // shows.
        if (! onScreen (*this))
        {
            stopTimer();
            return;
        }

        // A second of ticks that changed nothing: the timer rests until lookAgain finds a change.
        quietTicks = tick() ? 0 : quietTicks + 1;
        if (quietTicks >= ticksBeforeRest)
            stopTimer();
    }

    void TowerPanel::lookAgain()
    {
        if (isTimerRunning() || ! onScreen (*this))
            return;
        if (tick())
        {
            quietTicks = 0;
            startTimer (33);
        }
    }

    bool TowerPanel::tick()
    {
        const auto latest = latestDisplay();
        const auto now = juce::Time::getMillisecondCounter();
        flash.update (latest.callsTaken, now);
        const bool accent = flash.accented (latest, selected, now);
        if (sameTowerPanel (latest, display, selected) && accent == shownAccent)
            return false;

        const auto areas = towerPanelChanges ({ display, selected, shownAccent }, { latest, selected, accent },
                                              getWidth(), getHeight());
        display = latest;
        shownAccent = accent;
        for (const auto& area : areas)
            repaint (area);
        return true;
    }

    void TowerPanel::mouseDown (const juce::MouseEvent& e)
    {
        const int tab = ringerTabAt (getWidth(), e.getPosition());
        if (tab < 0)
            return;
        selected = tab;
        copyDisplay();
        repaint();
    }

    TowerDisplay TowerPanel::latestDisplay() const
    {
        TowerDisplay latest;
        {
            const juce::SpinLock::ScopedLockType lock (processor.tower.towerDisplayLock);
            latest = processor.tower.towerDisplay;
        }
        // Before the first audio block (a host that has not played yet, the standalone program
        // without a sound card) the block holds only its initial values: the ringer tabs show
        // what the ON parameters say, and the text lines stay empty.
        if (latest.written == 0)
            for (int r = 0; r < 4; ++r)
                latest.ringers[r].on = processor.towerRaw[TowerIndex::ringer (r, TowerIndex::rOn)]->load() > 0.5f ? 1 : 0;
        return latest;
    }

    void TowerPanel::copyDisplay()
    {
        display = latestDisplay();
        const auto now = juce::Time::getMillisecondCounter();
        flash.update (display.callsTaken, now);
        shownAccent = flash.accented (display, selected, now);
    }

    void TowerPanel::paintFrame (juce::Graphics& g, juce::Rectangle<float> area) const
    {
        drawPanel (g, area, 4.0f, towerPanelTitle());
    }

    void TowerPanel::paint (juce::Graphics& g)
    {
        // 1. One copy of the block, which everything below draws from: on screen the timer's
        // (what it repainted for), off screen (a picture of the panel) the latest.
        if (getPeer() == nullptr)
            copyDisplay();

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
            if (! g.clipRegionIntersects (box))
                continue;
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
            if (! g.clipRegionIntersects (spot.circle.getUnion (spot.nameBox).expanded (2.0f).getSmallestIntegerContainer()))
                continue;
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

        // The lines change once a row, the place marker over them on every strike: the lines are
        // kept as a picture, drawn again (or moved up) only when the rows on screen change.
        if (g.clipRegionIntersects (rowLinesBox (getWidth(), rows)))
            rowLines.draw (g, ringer, rows, getWidth(), bellCount);

        if (const auto centre = placeMarkerCentre (ringer, rows, bellSpacing (getWidth(), bellCount)))
        {
            g.setColour (currentPalette()[Colours::accent]);
            g.fillEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre (*centre));
        }
    }

    void TowerPanel::paintTextLines (juce::Graphics& g)
    {
        const auto& p = currentPalette();
        g.setFont (plainFont (14.0f));

        if (const auto box = towerStatusBox (getWidth(), getHeight()); g.clipRegionIntersects (box.getSmallestIntegerContainer()))
        {
            g.setColour (p[Colours::text]);
            g.drawText (towerStatusLine (display, selected), box, juce::Justification::centredLeft, true);
        }
        if (const auto box = towerSecondLineBox (getWidth(), getHeight()); g.clipRegionIntersects (box.getSmallestIntegerContainer()))
        {
            g.setColour (shownAccent ? p[Colours::accent] : labelColour());
            g.drawText (towerSecondLine (display, selected), box, juce::Justification::centredLeft, true);
        }
    }
}
