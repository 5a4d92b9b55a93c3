#include "editor/TalvOskaEditor.h"
#include "editor/EditorLayout.h"
#include "editor/look/Drawing.h"
#include "engine/Harmony.h"
#include "views/TowerInk.h"
#include "views/TowerPageGeometry.h"

// The tower page's own painting, behind its controls: a list of named steps that read the
// editor's layout rectangles and its copy of the tower display block, the processor's held
// material and raw tower values, and the current palette. It writes nothing.

namespace
{
    using namespace talv::oska;
    using namespace talv::oska::ui;

    juce::Colour captionColour()
    {
        const auto& p = currentPalette();
        return contrastColour (p[Colours::dimText], p[Colours::panel], 5.0f);
    }

    juce::Font captionFont()
    {
        return plainFont (14.0f);
    }

    void paintTitle (juce::Graphics& g)
    {
        const auto& p = currentPalette();
        const auto font = skinFont (24.0f);
        const auto second = titleSecondWordBox (font.getStringWidthFloat ("TALV "));
        if (! g.clipRegionIntersects (titleFirstWordBox().getUnion (second)))
            return;
        g.setFont (font);
        g.setColour (p[Colours::text]);
        g.drawText ("TALV", titleFirstWordBox(), juce::Justification::centredLeft, true);
        g.setColour (p[Colours::accent]);
        g.drawText ("OSKA", second, juce::Justification::centredLeft, true);
    }

    void paintPresetPill (juce::Graphics& g, juce::Rectangle<int> presetKey)
    {
        const auto& p = currentPalette();
        const auto pill = presetPillBox (presetKey);
        if (! g.clipRegionIntersects (pill.expanded (1)))
            return;
        if (p.style == 1)
        {
            drawBox (g, pill.toFloat(), false);
            return;
        }
        const float corner = (float) pill.getHeight() / 2.0f;
        g.setColour (p[Colours::well]);
        g.fillRoundedRectangle (pill.toFloat(), corner);
        g.setColour (p[Colours::panelEdge]);
        g.drawRoundedRectangle (presetPillOutline (pill), corner, 1.0f);
    }

    void paintModuleFrames (juce::Graphics& g, const std::array<juce::Rectangle<int>, 4>& zones)
    {
        for (int z = 0; z < 4; ++z)
            drawPanel (g, zones[(size_t) z].toFloat(), 4.0f, moduleFrameTitle (z));
    }

    void paintKnobCaptions (juce::Graphics& g, const std::vector<std::pair<juce::Slider*, juce::String>>& captions)
    {
        g.setFont (captionFont());
        g.setColour (captionColour());
        for (const auto& [slider, caption] : captions)
            if (slider != nullptr && slider->isVisible())
                if (const auto box = knobCaptionBox (slider->getBounds()); g.clipRegionIntersects (box))
                    g.drawText (caption, box, juce::Justification::centred, true);
    }

    juce::Component& columnControl (TalvOskaEditor::RingerStrip& strip, RingerColumn column)
    {
        switch (column)
        {
            case RingerColumn::method:   return strip.methodBox;
            case RingerColumn::card:     return strip.cardBox;
            case RingerColumn::rate:     return strip.rateBox;
            case RingerColumn::octave:   return strip.octaveKnob;
            case RingerColumn::gate:     return strip.gateKnob;
            case RingerColumn::velocity: return strip.velocityKnob;
            case RingerColumn::channel:  return strip.channelKnob;
            case RingerColumn::shift:    break;
        }
        return strip.shiftKnob;
    }

    void paintColumnHeads (juce::Graphics& g, TalvOskaEditor::RingerStrip& stripA, int ringersY)
    {
        g.setFont (captionFont());
        g.setColour (captionColour());
        for (const auto& head : ringerColumnHeads())
            if (const auto box = columnHeadBox (columnControl (stripA, head.column).getBounds(), ringersY); g.clipRegionIntersects (box))
                g.drawText (head.text, box, juce::Justification::centred, true);

        if (const auto box = euclidCaptionBox (stripA.pulsesKnob.getX(), ringersY); g.clipRegionIntersects (box))
            g.drawText (euclidCaption(), box, juce::Justification::centredLeft, true);
        if (const auto box = loomCaptionBox (stripA.cardArea, ringersY); g.clipRegionIntersects (box))
            g.drawText (loomCaption(), box, juce::Justification::centredLeft, true);
    }

    void paintCard (juce::Graphics& g, juce::Rectangle<int> cardArea, const Card& card, bool ringerOn,
                    bool ringing, int64_t cardSteps, int shift)
    {
        const auto area = cardArea.toFloat();
        const int lit = litCardStep (ringerOn, ringing, cardSteps, card.length, shift);
        const int cells = std::min (cardCellCount (card.length), 32);
        for (int j = 0; j < cells; ++j)
        {
            const auto ink = cardCellInk (card.step[j], j == lit, ringerOn);
            g.setColour (inkColour (ink.ink).withMultipliedAlpha (ink.opacity));
            g.fillRect (cardCellBox (area, card.length, j));
            if (j == lit)
            {
                g.setColour (currentPalette()[Colours::text]);
                g.drawRect (cardCellOutline (area, card.length, j), 1.0f);
            }
        }
    }

    void paintTown (juce::Graphics& g, juce::Rectangle<int> dayArea, const std::vector<std::vector<int>>& town, int townBar)
    {
        g.setFont (captionFont());
        if (town.empty())
        {
            g.setColour (captionColour());
            g.drawText (noTownText(), dayArea, juce::Justification::centredLeft, true);
            return;
        }

        const auto area = dayArea.toFloat();
        for (int j = 0; j < townBarsShown (town.size()); ++j)
        {
            const auto inks = townBarInks (j == townBar);
            g.setColour (inkColour (inks.fill));
            g.fillRoundedRectangle (townBarBox (area, j), 2.0f);
            g.setColour (inkColour (inks.name));
            g.drawFittedText (chordName (town[(size_t) j]), townNameBox (area, j), juce::Justification::centred, 1, 0.6f);
        }
    }

    void paintDayCurve (juce::Graphics& g, juce::Rectangle<int> dayArea, float dayValue, float dayDepth)
    {
        if (! dayCurveShown (dayValue))
            return;

        const auto points = dayCurvePoints (dayArea.toFloat(), dayDepth);
        juce::Path curve;
        curve.startNewSubPath (points.front());
        for (size_t i = 1; i < points.size(); ++i)
            curve.lineTo (points[i]);
        g.setColour (currentPalette()[Colours::accent2].withAlpha ((juce::uint8) 0xBF));
        g.strokePath (curve, juce::PathStrokeType (1.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    void paintDayLine (juce::Graphics& g, juce::Rectangle<int> dayArea, float dayValue, float dayPosition)
    {
        if (const auto line = dayLineBox (dayArea.toFloat(), dayValue, dayPosition))
        {
            g.setColour (currentPalette()[Colours::accent2]);
            g.fillRect (*line);
        }
    }

    // Everything the town's bars and the day curve are drawn from.
    juce::String townRowKey (const std::vector<std::vector<int>>& town, int townBar, float dayValue, float dayDepth)
    {
        juce::String key;
        key << townBar << ' ' << (dayCurveShown (dayValue) ? 1 : 0) << ' ' << dayDepth << ' ' << (int) town.size() << ':';
        for (int j = 0; j < townBarsShown (town.size()); ++j)
        {
            for (const int note : town[(size_t) j])
                key << note << ',';
            key << ';';
        }
        return key;
    }
}

void TalvOskaEditor::Content::paint (juce::Graphics& g)
{
    auto& e = editor;
    const auto& processor = e.audioProcessor;
    const auto raw = [&processor] (int k) { return processor.towerRaw[k]->load(); };
    const int ringersY = e.zones[EditorLayout::ringersZone].getY();

    // Each step below draws only where the repaint reaches: the live parts repaint small areas
    // apart (a card, the day line, a bell), and the renderer alone would build every shape that
    // falls inside their common bounds.

    // 1. Backdrop, with the module frames of step 5 over it: they never change, so they are
    // kept as one picture, painted again only for a new size or skin. Nothing of steps 2 to 4
    // lies over a frame, so the frames may come first.
    const auto& zones = e.zones;
    const auto& towerPanel = e.towerPanel;
    layer.draw (g, getLocalBounds(), {}, [this, &zones, &towerPanel] (juce::Graphics& lg)
    {
        drawBackdrop (lg, getLocalBounds());
        // The tower panel's frame too (the panel leaves it out), and the module frames.
        towerPanel.paintFrame (lg, towerPanel.getBounds().toFloat());
        paintModuleFrames (lg, zones);
    });

    // 2. Title.
    paintTitle (g);

    // 3. Status line.
    if (g.clipRegionIntersects (e.statusTextArea()))
        e.paintStatus (g);

    // 4. The pill behind the preset's name.
    paintPresetPill (g, e.presetKey.getBounds());

    // 5. Module frames: in the picture of step 1.

    // 6. Knob captions.
    paintKnobCaptions (g, e.knobCaptions);

    // 7-8. Heads over ringer A's columns, the EUCLID / STRUM knobs and the card.
    paintColumnHeads (g, e.strips[0], ringersY);

    // 9. Each ringer's card with the step sounding now.
    float values[kTowerParamCount];
    for (int k = 0; k < kTowerParamCount; ++k)
        values[k] = raw (k);
    for (int r = 0; r < 4; ++r)
    {
        if (! g.clipRegionIntersects (e.strips[(size_t) r].cardArea.expanded (2)))
            continue;
        const auto card = playedCard (values, r, processor.held.material.cards[r]);
        const auto& ringer = e.towerDisplayCopy.ringers[r];
        paintCard (g, e.strips[(size_t) r].cardArea, card, values[TowerIndex::ringer (r, TowerIndex::rOn)] > 0.5f,
                   ringer.awake == 1, ringer.cardStep, (int) values[TowerIndex::ringer (r, TowerIndex::rShift)]);
    }

    // 10-11. The town's bars and the day curve over them, kept as a picture: they change with the
    // bar sounding and the day's settings, the day line over them on most ticks.
    if (! g.clipRegionIntersects (e.dayArea.expanded (2)))
        return;
    const auto& town = processor.held.material.town;
    const int townBar = e.towerDisplayCopy.townChord;
    const float dayValue = values[TowerIndex::dayOn], dayDepth = values[TowerIndex::dayDepth];
    const auto dayArea = e.dayArea;
    townLayer.draw (g, dayArea.expanded (2), townRowKey (town, townBar, dayValue, dayDepth),
                    [&town, townBar, dayValue, dayDepth, dayArea] (juce::Graphics& lg)
    {
        paintTown (lg, dayArea, town, townBar);
        paintDayCurve (lg, dayArea, dayValue, dayDepth);
    });

    // And where the day stands.
    paintDayLine (g, dayArea, dayValue, e.towerDisplayCopy.dayPosition);

    // 12. The recording light is drawn over the children (below).
}

// The recording light sits inside the TAKE key's left end: drawn over the key, or the key's
// own fill would hide it.
void TalvOskaEditor::Content::paintOverChildren (juce::Graphics& g)
{
    if (! editor.audioProcessor.isRecording() || ! editor.takeKey.isVisible())
        return;
    drawRecordingLight (g, recordingLightBox (editor.takeKey.getBounds()).toFloat(), editor.takeKey.getToggleState());
}
