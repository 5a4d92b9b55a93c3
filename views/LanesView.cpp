/*
 * Draws the grid of seven lanes and turns mouse gestures on it into edits of the processor's held
 * lanes. The view keeps no editable copy: a click, drag or double-click writes through
 * beginLaneEdit, setLaneStep and commitLaneEdit, and paint reads the held values afresh. The
 * switches and length sliders reach their parameters through attachments instead. refresh has to
 * be called regularly, since that is where changes made elsewhere and new playing steps are
 * noticed and repainted. Menus open asynchronously, so their callbacks hold a pointer that turns
 * null when the view is gone.
 */
#include "views/LanesView.h"

#include "editor/look/Drawing.h"
#include "editor/look/Skin.h"
#include "engine/LaneFunctions.h"
#include "processor/TalvOskaProcessor.h"
#include "views/LaneMenu.h"
#include "views/LanesChanges.h"
#include "views/LanesGeometry.h"

#include <algorithm>
#include <cmath>

namespace talv::morvatek::ui
{
    namespace
    {
        using namespace talv::oska;

        constexpr int gateLane = 3;

        const char* const laneHelp[kLaneCount] = {
            "NOTE: which string, by role. - is the MODE's next string; B the bass, 2 .. 5 counted up from it, T the top; "
            "R 3d 5h 7h the chord's root, third, fifth, seventh; N the key you pressed last; = the string again. "
            "A pattern written for a triad still makes sense on a six-note chord",
            "OCTAVE: this step two octaves down to two up",
            "VELOCITY: the middle line is as played (or FIXED); above it accents, below it softer",
            "GATE: the middle line is the GATE knob; down to the bottom rests (the hand waits on its string), up to twice as long",
            "RATCHET: the step struck 1 to 4 times (TIME: their SHAPE and FADE)",
            "CHANCE: how likely the step plays (a missed step still moves the hand)",
            "ORNAMENT: what a player's hand adds, in KEY / SCALE: g a grace note from below, m a mordent, tr a trill, "
            "~ a turn, p a passing note toward the next string",
        };

        // A step's stored whole value is the index into these: on NOTE 6 shows T, on ORNAMENT 0
        // shows nothing. The lengths 13 and 6 match the limits that paintCell passes to
        // wholeValue, which keep the index in bounds.
        const char* const noteSymbols[13] = { "-", "B", "2", "3", "4", "5", "T", "R", "3d", "5h", "7h", "N", "=" };
        const char* const ornamentSymbols[6] = { "", "g", "m", "tr", "~", "p" };

        bool isDiscrete (int lane) { return laneRange (lane).whole; }

        // The value rounded to the nearest whole (halves to even) and kept within lo..hi.
        int wholeValue (float v, int lo, int hi)
        {
            // The range of 1000 is applied before rounding so that a huge float still fits an int;
            // the result is then limited to lo..hi. With 1..4, 7.0 gives 4 and NaN gives 1.
            return std::isfinite (v) ? juce::jlimit (lo, hi, juce::roundToInt (juce::jlimit (-1000.0f, 1000.0f, v))) : lo;
        }

        // Paints one step cell of a lane (the geometry's cell; a = 1 inside the length, 0.28 beyond).
        void paintCell (juce::Graphics& g, const Palette& p, int lane, juce::Rectangle<float> cell, float v, float a, bool playing)
        {
            const float x = cell.getX(), y = cell.getY(), width = cell.getWidth();
            const float d = laneRange (lane).defaultValue;
            // Values still at the lane's default are drawn at half strength, which makes edited
            // steps stand out; the tolerance absorbs float rounding.
            const bool atDefault = std::abs (v - d) < 0.0001f;

            g.setColour (p[Colours::well].withAlpha (0.75f * a));
            g.fillRect (cell);

            const auto c = p[playing ? Colours::text : Colours::accent].withAlpha (a * (atDefault ? 0.45f : 0.9f));
            const auto middle = p[Colours::dimText].withAlpha (0.35f * a);

            switch (lane)
            {
                case 2: case 3: case 5:   // VELOCITY, GATE, CHANCE: a bar from the bottom
                {
                    // The bar's height is the level times the 21 px cell: 0.5 fills 10.5 px up
                    // from the bottom. A value that is not finite draws no bar.
                    const float level = std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
                    g.setColour (c);
                    g.fillRect (juce::Rectangle<float> (x, y + 21.0f - level * 21.0f, width, level * 21.0f));
                    // Written as a negation so that NaN counts as a rest too, like 0 and below.
                    if (lane == gateLane && ! (v > 0.0f))
                    {
                        g.setColour (p[Colours::accent2].withAlpha (0.8f * a));
                        g.drawLine (x + 4.0f, y + 10.5f, x + width - 4.0f, y + 10.5f, 1.2f);
                    }
                    if (lane != 5 && width > 0.0f)
                    {
                        g.setColour (middle);
                        // Cut to a whole pixel so that the 1 px line stays sharp: y 40 with a
                        // default of 0.5 gives 50.5, drawn at 50.
                        g.fillRect (juce::Rectangle<float> (x, (float) (int) (y + 21.0f - 21.0f * d), width, 1.0f));
                    }
                    break;
                }
                case 1:   // OCTAVE: up or down from the middle
                {
                    // Two octaves times 5.25 is 10.5 px, half the cell, so the largest value just
                    // reaches its edge.
                    const float h = (std::isfinite (v) ? juce::jlimit (-2.0f, 2.0f, v) : 0.0f) * 5.25f;
                    g.setColour (c);
                    if (h > 0.0f)
                        g.fillRect (juce::Rectangle<float> (x + 2.0f, y + 10.5f - h, width - 4.0f, h));
                    else if (h < 0.0f)
                        g.fillRect (juce::Rectangle<float> (x + 2.0f, y + 10.5f, width - 4.0f, -h));
                    if (width > 0.0f)
                    {
                        g.setColour (middle);
                        g.fillRect (juce::Rectangle<float> (x, (float) (int) (y + 10.5f), width, 1.0f));
                    }
                    break;
                }
                case 4:   // RATCHET: one tick per strike
                {
                    const int n = wholeValue (v, 1, 4);
                    g.setColour (c);
                    // Each tick sits in the middle of its share of the width: 2 strikes in 18 px
                    // stand at 4.5 and 13.5, less 1 px to centre the 2 px tick.
                    for (int j = 0; j < n; ++j)
                        g.fillRect (juce::Rectangle<float> (x + ((float) j + 0.5f) * width / (float) n - 1.0f, y + 4.0f, 2.0f, 13.0f));
                    break;
                }
                default:  // NOTE and ORNAMENT: a symbol
                {
                    const char* symbol = lane == 0 ? noteSymbols[wholeValue (v, 0, 12)] : ornamentSymbols[wholeValue (v, 0, 5)];
                    g.setColour (atDefault ? p[Colours::dimText].withAlpha (0.5f * a) : c);
                    g.drawText (symbol, cell, juce::Justification::centred, false);
                    break;
                }
            }

            if (playing)
            {
                // The outline reaches past the cell, and laneCellArea allows for that; a wider one
                // here needs a wider area there, or a partial repaint leaves its edge behind.
                g.setColour (p[Colours::text]);
                g.drawRect (juce::Rectangle<float> (x - 0.5f, y - 0.5f, width + 1.0f, 22.0f), 1.0f);
            }
        }
    }

    juce::RangedAudioParameter& LanesView::harpParameter (int index) const
    {
        // Found by its identifier, as every attachment of the editor finds its parameter.
        auto* parameter = processor.parameters.getParameter (harpParameterId (index));
        jassert (parameter != nullptr);
        // The attachments need a reference, so where jassert is compiled out a failed lookup falls
        // back to the processor's own pointer for this index, which has to be non-null.
        return parameter != nullptr ? *parameter : *processor.harpParams[index];
    }

    LanesView::LanesView (TalvOskaProcessor& p, std::function<void (const juce::String&)> status)
        : processor (p), onStatus (std::move (status))
    {
        // Held in a std::function, so the way a menu is shown can be replaced. The call returns at
        // once; done gets the item id later, or 0 when the menu is dismissed.
        showMenu = [] (juce::PopupMenu menu, std::function<void (int)> done)
        {
            menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(), std::move (done));
        };

        auto bindKey = [this] (juce::TextButton& key, int harpIndex, const juce::String& tooltip)
        {
            key.setClickingTogglesState (true);
            key.getProperties().set ("style", "pill");
            key.setTooltip (tooltip);
            key.getProperties().set ("midiTarget", 83 + harpIndex);
            buttonAttachments.push_back (std::make_unique<juce::ButtonParameterAttachment> (
                harpParameter (harpIndex), key));
            addAndMakeVisible (key);
        };

        bindKey (lanesKey, HarpIndex::lanesOn, "LANES: on / off. OFF plays the plain arp; every lane keeps its steps");

        for (int k = 0; k < kLaneCount; ++k)
        {
            const auto name = laneName (k);
            laneKeys[(size_t) k] = std::make_unique<talv::oska::ui::Learnable<juce::TextButton>> (name);
            bindKey (*laneKeys[(size_t) k], HarpIndex::laneOnBase + k,
                     name + " on / off (OFF keeps its steps). Right-click the lane's steps for more");

            lengthSliders[(size_t) k] = std::make_unique<LengthSlider> (k);
            sliderAttachments.push_back (std::make_unique<juce::SliderParameterAttachment> (
                harpParameter (HarpIndex::laneLengthBase + k), *lengthSliders[(size_t) k]));
            addAndMakeVisible (*lengthSliders[(size_t) k]);
        }
    }

    // An attachment unregisters from its control when it is destroyed, so the control must still
    // exist then; clearing both vectors here makes that independent of the order of the members.
    LanesView::~LanesView()
    {
        // Attachments go before the controls they bind.
        sliderAttachments.clear();
        buttonAttachments.clear();
    }

    float LanesView::harpValue (int index) const
    {
        return processor.harpRaw[index]->load();
    }

    bool LanesView::rowIsOn (int lane) const
    {
        // A lane counts as on when the master switch and its own are both on, so turning LANES off
        // dims all rows without touching their switches.
        return harpValue (HarpIndex::lanesOn) > 0.5f && harpValue (HarpIndex::laneOnBase + lane) > 0.5f;
    }

    void LanesView::sendStatus (const juce::String& text)
    {
        if (onStatus)
            onStatus (text);
    }

    //==============================================================================
    void LanesView::resized()
    {
        const int w = getWidth();
        lanesKey.setBounds (lanesSwitchBounds (w));
        for (int k = 0; k < kLaneCount; ++k)
        {
            laneKeys[(size_t) k]->setBounds (laneKeyBounds (k));
            lengthSliders[(size_t) k]->setBounds (laneLengthBounds (k));
        }
    }

    void LanesView::paintFrame (juce::Graphics& g, juce::Rectangle<float> area) const
    {
        drawPanel (g, area, 4.0f, "02  THE LANES");
    }

    void LanesView::paint (juce::Graphics& g)
    {
        const auto& p = currentPalette();
        const int w = getWidth();
        const float s = laneStepWidth (w);
        const auto font = plainFont (14.0f);

        // The panel and its title.
        if (! frameDrawnBehind)
            paintFrame (g, getLocalBounds().toFloat());

        // The captions: LENGTH over the sliders, every fourth step's number over the steps. Each
        // part below is skipped where a repaint does not reach it: the playing steps repaint only
        // their cells.
        g.setFont (font);
        g.setColour (secondaryTextColour());
        const juce::Rectangle<float> lengthCaption (100.0f, 24.0f, 42.0f, 12.0f);
        if (g.clipRegionIntersects (lengthCaption.getSmallestIntegerContainer().expanded (1)))
            g.drawText ("LENGTH", lengthCaption, juce::Justification::centred, false);
        for (int n = 1; n <= 29; n += 4)
        {
            const juce::Rectangle<float> number (148.0f + (float) (n - 1) * s, 24.0f, 2.0f * s, 12.0f);
            if (g.clipRegionIntersects (number.getSmallestIntegerContainer().expanded (1)))
                g.drawText (juce::String (n), number, juce::Justification::centredLeft, false);
        }

        // The rows: cells, values, the playing step; a lane that is off at 0.45, through a layer
        // no larger than its row.
        const auto& lanes = processor.held.lanes;
        for (int k = 0; k < kLaneCount; ++k)
        {
            const auto row = laneRowArea (w, k);
            if (! g.clipRegionIntersects (row))
                continue;

            // Restores the clip at the end of each round, so the reduction for a lane that is off
            // does not carry over to the rows below.
            juce::Graphics::ScopedSaveState rowState (g);
            const float lengthValue = harpValue (HarpIndex::laneLengthBase + k);
            // Limited before the cast, as converting a float outside int's range is undefined.
            // Above 32 the loop below simply counts every step as inside.
            const int length = std::isfinite (lengthValue) ? (int) juce::jlimit (-1.0f, 64.0f, lengthValue) : 16;
            const bool on = rowIsOn (k);

            if (! on)
            {
                g.reduceClipRegion (row);
                // The row is composed at full strength and then blended once, so overlapping parts
                // of a cell fade as one. The layer has to be ended before rowState restores the
                // context.
                g.beginTransparencyLayer (0.45f);
            }

            for (int i = 0; i < kLaneSteps; ++i)
                if (g.clipRegionIntersects (laneCellArea (w, k, i)))
                    paintCell (g, p, k, laneCell (w, k, i), lanes.lane[k][i], i < length ? 1.0f : 0.28f, on && playing[k] == i);

            if (! on)
                g.endTransparencyLayer();
        }
    }

    //==============================================================================
    bool LanesView::refresh (const int32_t* playingSteps)
    {
        // The sliders are dimmed here because they are child components, which paint's row layer
        // does not cover.
        const bool allOn = harpValue (HarpIndex::lanesOn) > 0.5f;
        for (int k = 0; k < kLaneCount; ++k)
        {
            // 0.45 comes back from the stored byte as 115 / 255 = 0.451, so an exact comparison
            // would set it again on every refresh.
            const float alpha = allOn && harpValue (HarpIndex::laneOnBase + k) > 0.5f ? 1.0f : 0.45f;
            // (the component keeps its alpha as a byte)
            if (std::abs (lengthSliders[(size_t) k]->getAlpha() - alpha) > 0.01f)
                lengthSliders[(size_t) k]->setAlpha (alpha);
        }

        bool changed = false;

        // One master switch plus length and switch for 7 lanes: lane 0 uses 1 and 2, lane 6 uses
        // 13 and 14.
        float params[15];
        params[0] = harpValue (HarpIndex::lanesOn);
        for (int k = 0; k < kLaneCount; ++k)
        {
            params[1 + 2 * k] = harpValue (HarpIndex::laneLengthBase + k);
            params[2 + 2 * k] = harpValue (HarpIndex::laneOnBase + k);
        }

        const auto& lanes = processor.held.lanes;
        // Comparing with the last shown copy finds a change whatever caused it, be it a drag, an
        // undo or the host. The 7 * 32 floats are compared as one run from the first element, so a
        // change of the lane or step count has to reach these literals.
        if (! std::equal (&lanes.lane[0][0], &lanes.lane[0][0] + 7 * 32, &shownLanes[0][0])
            || ! std::equal (params, params + 15, shownParams))
        {
            std::copy (&lanes.lane[0][0], &lanes.lane[0][0] + 7 * 32, &shownLanes[0][0]);
            std::copy (params, params + 15, shownParams);
            changed = true;
        }

        // New playing steps alone repaint the cells they leave and reach (of the lanes that
        // outline them); anything else repaints the whole view.
        juce::RectangleList<int> steps;
        if (playingSteps != nullptr && ! std::equal (playingSteps, playingSteps + 7, playing))
        {
            bool outlined[kLaneCount];
            for (int k = 0; k < kLaneCount; ++k)
                outlined[k] = rowIsOn (k);
            // Needs the old steps, so it comes before the copy that overwrites them. If a switch
            // changed as well, changed is already true and the whole view is repainted anyway.
            steps = lanesPlayingChanges (getWidth(), playing, playingSteps, outlined);
            std::copy (playingSteps, playingSteps + 7, playing);
        }

        if (changed)
        {
            repaint();
            return true;
        }

        for (const auto& area : steps)
            repaint (area);
        // True when a repaint was asked for. A step moving in a lane that is off updates playing
        // but gives false.
        return ! steps.isEmpty();
    }

    //==============================================================================
    juce::String LanesView::tooltipAt (juce::Point<int> pos) const
    {
        const int k = laneRowAt (pos.y);
        if (k < 0)
            return {};

        if (inLaneStepArea (getWidth(), pos.x))
        {
            const int i = laneStepAt (getWidth(), pos.x);
            return laneName (k) + "  STEP " + juce::String (i + 1) + ":  " + laneValueText (k, processor.held.lanes.lane[k][i])
                 + "\n" + laneHelp[k];
        }

        if (inLaneHeader (pos.x))
            return laneHelp[k];

        return {};
    }

    juce::String LanesView::getTooltip()
    {
        return tooltipAt (getMouseXYRelative());
    }

    //==============================================================================
    void LanesView::mouseDown (const juce::MouseEvent& e)
    {
        const int w = getWidth();
        const int k = laneRowAt (e.y);

        // A right click ends in this block whatever it hits, so it never starts an edit.
        if (e.mods.isRightButtonDown())
        {
            if (k < 0)
                return;
            if (inLaneStepArea (w, e.x))
                showStepMenu (k, laneStepAt (w, e.x));
            else if (inLaneHeader (e.x))
                showLaneMenu (k);
            return;
        }

        if (k < 0 || ! inLaneStepArea (w, e.x))
            return;

        // An edit whose release never came is closed first, so its steps stay undoable.
        if (dragging)
            mouseUp (e);

        const int i = laneStepAt (w, e.x);
        dragLane = k;
        dragStep = lastStep = i;
        dragStartY = lastY = e.y;
        dragging = true;

        processor.beginLaneEdit();

        const float value = isDiscrete (k)
            ? laneClickValue (k, processor.held.lanes.lane[k][i], e.mods.isShiftDown() || e.mods.isAltDown())
            : laneValueAtY (k, e.y);

        // Kept because a discrete drag counts from the value the click gave, not from the latest
        // one, so moving back to the start height restores it.
        dragValue = dragStartValue = value;
        processor.setLaneStep (k, i, value);

        sendStatus (laneStepText (k, i, value));
        repaint();
    }

    void LanesView::mouseDrag (const juce::MouseEvent& e)
    {
        if (! dragging || dragLane < 0)
            return;

        const int i = laneStepAt (getWidth(), e.x);
        const int y = e.y;
        const bool discrete = isDiscrete (dragLane);

        if (discrete)
        {
            // The pressed step keeps following the height after the mouse has left its column:
            // from 1, 30 px up gives 4 if the range allows it, there and in the steps now crossed.
            dragValue = laneDragValue (dragLane, dragStartValue, dragStartY, y);
            processor.setLaneStep (dragLane, dragStep, dragValue);
        }

        // Every step between the last event and this one, so a fast drag leaves no gap.
        for (int j = std::min (lastStep, i); j <= std::max (lastStep, i); ++j)
            processor.setLaneStep (dragLane, j,
                                   discrete ? dragValue : laneValueAtY (dragLane, laneSweepY (lastStep, lastY, i, y, j)));

        // The loop has given step i this same value, because laneSweepY returns y at the end of
        // the line; it is taken again for the status text.
        if (! discrete)
            dragValue = laneValueAtY (dragLane, y);

        // Moved on after the loop, which still needs the previous point.
        lastStep = i;
        lastY = y;
        sendStatus (laneStepText (dragLane, i, dragValue));
        repaint();
    }

    void LanesView::mouseUp (const juce::MouseEvent&)
    {
        if (! dragging)
            return;

        dragging = false;
        // The name is read before dragLane is reset; laneName of -1 would be empty.
        processor.commitLaneEdit (laneName (dragLane) + "  DRAWN");
        dragLane = -1;
        repaint();
    }

    void LanesView::mouseDoubleClick (const juce::MouseEvent& e)
    {
        const int k = laneRowAt (e.y);
        if (k < 0 || ! inLaneStepArea (getWidth(), e.x))
            return;

        const int i = laneStepAt (getWidth(), e.x);
        const float value = laneRange (k).defaultValue;

        // JUCE also delivers the presses and releases of a double click, so their edits come first
        // and this one has a begin and commit of its own.
        processor.beginLaneEdit();
        processor.setLaneStep (k, i, value);
        processor.commitLaneEdit (laneStepText (k, i, value));
        repaint();
    }

    //==============================================================================
    void LanesView::showStepMenu (int lane, int step)
    {
        const auto model = stepMenuModel (lane, step, processor.held.lanes.lane[lane][step]);
        // The view can be deleted while the menu is open, so the callback holds a SafePointer and
        // copies of lane and step rather than this.
        showMenu (createStepMenu (model), [safe = juce::Component::SafePointer<LanesView> (this), lane, step] (int result)
        {
            auto* view = safe.getComponent();
            if (view == nullptr || result == 0)
                return;

            if (result == stepMenuWholeLane)
            {
                // Opens the second menu from the callback of the first, and returns since this id
                // stands for no value.
                view->showLaneMenu (lane);
                return;
            }

            runStepMenuPick (view->processor, lane, step, result);
            view->repaint();
        });
    }

    void LanesView::showLaneMenu (int lane)
    {
        if (lane < 0 || lane >= kLaneCount)
            return;

        const auto state = readLaneMenuState (processor, lane);
        showMenu (createLaneMenu (laneMenuModel (state)), [safe = juce::Component::SafePointer<LanesView> (this), state] (int result)
        {
            auto* view = safe.getComponent();
            if (view == nullptr || result < 1)
                return;

            const auto text = runLaneMenuPick (view->processor, state, result, laneMenuRandom());
            // An empty text, as after a length pick, keeps the status that is showing.
            if (text.isNotEmpty())
                view->sendStatus (text);
            view->repaint();
        });
    }
}
