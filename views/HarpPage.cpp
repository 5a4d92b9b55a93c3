/*
 * Builds one tabbed page of controls from a catalogue of rows, places them from a fixed layout,
 * and paints the frames, notes and captions around them. The constructor makes the children and
 * then shows sub-page 0; after that a periodic refresh pulls parameter values into alphas, lit
 * pads and repaints, while attachments and callbacks carry the user's changes back to the
 * processor. Raw pointers in `children`, `captions` and `pageGroups` tie the catalogue, visibility
 * and painting together. Layout fills `areas`, which painting and the module menus read, so bounds
 * must be set before either gives a useful result.
 */
#include "views/HarpPage.h"
#include "views/HarpArcPreview.h"
#include "views/TowerPageGeometry.h"
#include "editor/ViewRules.h"
#include "editor/look/Drawing.h"
#include "editor/look/Skin.h"
#include "editor/menus/MenuModel.h"
#include "engine/LaneFunctions.h"
#include "processor/TalvOskaProcessor.h"

#include <cmath>

namespace talv::morvatek::ui
{
    namespace
    {
        using C = HarpChild;
        using K = HarpControlKind;
        namespace Col = talv::oska::Colours;

        juce::Font bodyFont() { return talv::oska::plainFont (14.0f); }

        // Reads a choice parameter as a whole number. The cast drops the fraction (2.9 gives 2),
        // and NaN or infinity gives 0 because casting those to int is undefined. The result is not
        // limited to a list's length, so a caller that indexes with it has to clamp it first.
        int rawIndex (const TalvOskaProcessor& p, int harpIndex)
        {
            const float v = p.harpRaw[harpIndex]->load();
            return std::isfinite (v) ? (int) v : 0;
        }

        // Null is accepted because control() returns it for a child that was not built, which lets
        // refresh pass its lookups straight in.
        void setAlphaIfDifferent (juce::Component* c, float alpha)
        {
            if (c != nullptr && c->getAlpha() != alpha)
                c->setAlpha (alpha);
        }
    }

    // `status` is declared before `lanes`, so it is already set when the lambda given to the lanes
    // could first run. The lambda reads the member at call time and stays silent while it is
    // empty.
    HarpPage::HarpPage (TalvOskaProcessor& p, std::function<void (const juce::String&)> statusCallback)
        : processor (p), status (std::move (statusCallback)), harpPanel (p),
          lanes (p, [this] (const juce::String& text) { if (status) status (text); })
    {
        // Every child in the catalogue's order: the strings, THE HAND (TEMPO and RUN after
        // HOLD), the tabs, the lanes, the sub-pages' controls, LOAD A CLIP..., the pads, STEPS,
        // TAKE and the chip.
        for (const auto& row : harpControls())
            build (row);

        showStandaloneClock();
        // Comes after the build loop because setPage shows and hides through `pageGroups`, which
        // the loop fills. `onPageChanged` is still empty here, so nobody is told of this first
        // page.
        setPage (0);
    }

    HarpPage::~HarpPage()
    {
        // The attachments let go of their controls before the controls go.
        captions.clear();
        // Captions and page groups hold bare pointers and own nothing; emptying them frees no
        // control.
        pageGroups.clear();
        comboAttachments.clear();
        buttonAttachments.clear();
        sliderAttachments.clear();
    }

    //==============================================================================
    void HarpPage::build (const HarpControl& row)
    {
        // Stays null for a kind the switch does not handle, and control() then reports that row as
        // having no child.
        juce::Component* made = nullptr;

        switch (row.kind)
        {
            case K::panel:
                harpPanel.frameDrawnBehind = true;   // in the page's kept picture
                addAndMakeVisible (harpPanel);
                made = &harpPanel;
                break;

            case K::combo:
                // Combos, knobs and toggles are held through unique_ptr so that their addresses
                // stay put when the vector grows. The attachments, `children`, `captions` and
                // `pageGroups` all keep pointers or references to them.
                combos.push_back (std::make_unique<juce::ComboBox>());
                addHarpCombo (*combos.back(), row);
                made = combos.back().get();
                break;

            case K::knob:
                knobs.push_back (std::make_unique<talv::oska::ui::Learnable<juce::Slider>>());
                addHarpKnob (*knobs.back(), row);
                made = knobs.back().get();
                break;

            case K::toggle:
                // The caption goes in at construction because addHarpToggle looks at the button's
                // text to decide whether it needs a fallback name.
                toggles.push_back (std::make_unique<talv::oska::ui::Learnable<juce::TextButton>> (harpControlText (row)));
                addHarpToggle (*toggles.back(), row);
                made = toggles.back().get();
                break;

            case K::tab:
            {
                auto& tab = tabs[(size_t) juce::jlimit (0, kHarpSubPages - 1, row.selects)];
                // Copied out so that the click handler holds a plain number. It is not clamped
                // like the array index above, since setPage clamps what it is given.
                const int page = row.selects;
                tab.setButtonText (harpControlText (row));
                tab.getProperties().set ("style", "tab");
                // A click must not flip the tab by itself: setPage lights exactly the tab of the
                // page shown, so clicking the lit tab leaves it lit.
                tab.setClickingTogglesState (false);
                tab.onClick = [this, page] { setPage (page); };
                tab.setTooltip (harpTooltip (row));
                addAndMakeVisible (tab);
                made = &tab;
                break;
            }

            case K::lanes:
                lanes.setName ("lanes");
                lanes.frameDrawnBehind = true;   // in the page's kept picture
                addAndMakeVisible (lanes);
                pageGroups.push_back ({ &lanes, row.subPage });
                made = &lanes;
                break;

            case K::button:
            {
                // Any button row other than TAKE configures `loadClipKey`, so a third button row
                // in the catalogue would overwrite that key's text and action.
                auto& button = row.child == C::take ? takeKey : loadClipKey;
                button.setButtonText (harpControlText (row));
                button.getProperties().set ("style", row.style);
                button.setTooltip (harpTooltip (row));
                // The handlers test and call the page's members when clicked, not when built,
                // which is why the editor can set them after construction.
                if (row.child == C::take)
                    button.onClick = [this] { if (onTake) onTake(); };
                else
                    button.onClick = [this] { if (onChooseClip) onChooseClip(); };
                addAndMakeVisible (button);
                if (harpControlInPageGroups (row))
                    pageGroups.push_back ({ &button, row.subPage });
                made = &button;
                break;
            }

            case K::pad:
            {
                const int index = row.parameter;
                // The pad's place is its parameter's distance from `freeze`: `freeze` + 3 gives
                // pads[3], HALF. The pads' order in the header and the eight parameters' order
                // must therefore agree, and refresh relies on the same run of indices to light
                // them.
                auto& pad = pads[(size_t) juce::jlimit (0, 7, index - HarpIndex::freeze)];
                pad.getProperties().set ("style", row.style);
                pad.setTooltip (harpTooltip (row));
                pad.getProperties().set ("midiTarget", harpMidiTarget (row));
                // Pads have no attachment: pressing writes 1 and letting go writes 0 through the
                // processor. The light does not come from here but from refresh, which reads the
                // parameter back.
                pad.onHold = [this, index] (bool down) { processor.setHarpParameter (index, down ? 1.0f : 0.0f); };
                addAndMakeVisible (pad);
                made = &pad;
                break;
            }

            case K::chip:
                // The chip asks through the page, so a `takeFile` set later is still found. Until
                // one is set it gets an empty juce::File.
                takeChip.takeFile = [this] { return takeFile ? takeFile() : juce::File(); };
                takeChip.setTooltip (harpTooltip (row));
                addAndMakeVisible (takeChip);
                made = &takeChip;
                break;
        }

        // Recorded by catalogue identity so that layout, dimming and visibility can find the child
        // without knowing its kind. The index is not checked here: a row's child must lie in 0 to
        // kHarpChildCount - 1, and a second row with the same child would replace the first.
        children[(size_t) row.child] = made;
    }

    void HarpPage::addHarpCombo (juce::ComboBox& box, const HarpControl& row)
    {
        // The items must be in the box before the attachment below is made. The attachment selects
        // the current value at once, by position among the items: with five items a normalised
        // value of 0.5 picks index 2, while an empty box would have nothing to select.
        for (const auto& item : harpComboItems (row.parameter))
            box.addItem (item.text, item.id);

        box.setTooltip (harpTooltip (row));
        box.getProperties().set ("midiTarget", harpMidiTarget (row));
        // The binding id must name a parameter that exists, because the pointer from getParameter
        // is dereferenced at once. The same holds for knobs and toggles.
        comboAttachments.push_back (std::make_unique<juce::ComboBoxParameterAttachment> (
            *processor.parameters.getParameter (harpBindingId (row)), box));
        addAndMakeVisible (box);
        pageGroups.push_back ({ &box, row.subPage });
    }

    void HarpPage::addHarpKnob (juce::Slider& knob, const HarpControl& row)
    {
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // The value bubble is a child of the page, drawn by the look, not a window of its own.
        knob.setPopupDisplayEnabled (true, true, this, 2000);
        knob.setTooltip (harpTooltip (row));
        knob.getProperties().set ("midiTarget", harpMidiTarget (row));
        if (row.bipolar)
            knob.getProperties().set ("bipolar", true);

        // The attachment also gives the slider its range, its value text and its double-click
        // default from the parameter, so none of them is set here.
        sliderAttachments.push_back (std::make_unique<juce::SliderParameterAttachment> (
            *processor.parameters.getParameter (harpBindingId (row)), knob));
        addAndMakeVisible (knob);
        pageGroups.push_back ({ &knob, row.subPage });

        // A row without text gets no caption entry. The text is stored beside the knob so that
        // paint needs no catalogue lookup.
        if (juce::String (row.text).isNotEmpty())
            captions.push_back ({ &knob, harpControlText (row), row.subPage });
    }

    void HarpPage::addHarpToggle (juce::Button& button, const HarpControl& row)
    {
        // The attachment writes the button's toggle state to the parameter on a click. Without
        // toggling on click it would write the old state back and nothing would change.
        button.setClickingTogglesState (true);
        button.getProperties().set ("style", juce::String (row.style).isNotEmpty() ? juce::String (row.style) : "pill");
        button.setTooltip (harpTooltip (row));
        // A row without text shows the parameter's own name from the specs. The clamp keeps the
        // lookup inside the table for a row with an odd parameter index.
        if (button.getButtonText().isEmpty())
            button.setButtonText (harpSpecs()[(size_t) juce::jlimit (0, kHarpParamCount - 1, row.parameter)].name);

        button.getProperties().set ("midiTarget", harpMidiTarget (row));
        buttonAttachments.push_back (std::make_unique<juce::ButtonParameterAttachment> (
            *processor.parameters.getParameter (harpBindingId (row)), button));
        addAndMakeVisible (button);
        pageGroups.push_back ({ &button, row.subPage });
    }

    // An index below 0 or at kHarpChildCount and above gives null rather than reading past the
    // array, so callers have one test for both "no such row" and "not built".
    juce::Component* HarpPage::control (HarpChild child) const
    {
        const int i = (int) child;
        return juce::isPositiveAndBelow (i, kHarpChildCount) ? children[(size_t) i] : nullptr;
    }

    bool HarpPage::standalone() const
    {
        return processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
    }

    // Sets visibility outright without looking at the sub-page shown. A row marked
    // `standaloneOnly` should therefore belong to kEverySubPage, which setPage leaves alone;
    // otherwise the two would overrule each other.
    void HarpPage::showStandaloneClock()
    {
        // TEMPO and RUN drive the program's own clock: a host brings its own.
        for (const auto& row : harpControls())
            if (row.standaloneOnly)
                if (auto* c = control (row.child))
                    c->setVisible (standalone());
    }

    //==============================================================================
    void HarpPage::setPage (int n)
    {
        // Out-of-range pages are pulled to the nearest end: -1 shows page 0, and 7 shows page 3 of
        // the four.
        subPage = juce::jlimit (0, kHarpSubPages - 1, n);
        arcShownValid = false;   // the whole page repaints below

        // No notification goes out, because a notified toggle change counts as a click and would
        // run the tab's handler, which calls setPage again.
        for (int k = 0; k < kHarpSubPages; ++k)
            tabs[(size_t) k].setToggleState (k == subPage, juce::dontSendNotification);

        for (const auto& group : pageGroups)
            if (group.subPage != kEverySubPage)
                group.control->setVisible (group.subPage == subPage);

        // Told after the controls have been switched, so the listener finds the page already in
        // its new state.
        if (onPageChanged)
            onPageChanged (subPage);

        repaint();
    }

    void HarpPage::resized()
    {
        // A fixed layout of the design surface: the page's own size is never read.
        areas = harpAreas();

        // Placing covers the hidden sub-pages' controls too, so setPage only has to change
        // visibility and never needs a new layout.
        for (const auto& place : harpLayout())
            if (auto* c = control (place.child))
                c->setBounds (place.bounds);

        showStandaloneClock();
    }

    //==============================================================================
    void HarpPage::refresh()
    {
        auto& p = processor;

        // The strings while their own timer rests (nothing moved for a second).
        harpPanel.lookAgain();

        // One snapshot of the parameters serves both the dimming and the pads, so the two agree
        // within a refresh even if a value changes meanwhile.
        float values[kHarpParamCount];
        for (int i = 0; i < kHarpParamCount; ++i)
            values[i] = p.harpRaw[i]->load();

        // harpShown returns one alpha per group of related settings, and the table below spreads
        // it: `shown.arc` alone goes to seven controls. Only the alpha changes; a dimmed control
        // is not disabled here and can still be set. A new control that depends on another setting
        // needs its own line in the table.
        const auto shown = ViewRules::harpShown (values, laneIsDefault (p.held.lanes, 6));
        const std::pair<C, float> alphas[] {
            { C::strum, shown.strum }, { C::velocity, shown.velocity },
            { C::arcBars, shown.arc }, { C::arcShape, shown.arc }, { C::arcDepth, shown.arc },
            { C::arcOctaves, shown.arc }, { C::arcVelocity, shown.arc }, { C::arcGate, shown.arc },
            { C::arcOrnaments, shown.arc },
            { C::handsSplit, shown.hands }, { C::leftChannel, shown.hands }, { C::leftOctave, shown.hands },
            { C::canonDelay, shown.canon }, { C::canonInterval, shown.canon }, { C::canonInvert, shown.canon },
            { C::canonChannel, shown.canon }, { C::canonVelocity, shown.canon },
            { C::openDepth, shown.openDepth }, { C::scale, shown.scale }, { C::key, shown.key },
        };
        for (const auto& [child, alpha] : alphas)
            setAlphaIfDifferent (control (child), alpha);

        // The pads light while their parameters are on, whoever holds them.
        for (int k = 0; k < (int) pads.size(); ++k)
        {
            const bool on = values[HarpIndex::freeze + k] > 0.5f;
            // Changed without notification, as the light only mirrors a parameter that has already
            // changed.
            if (pads[(size_t) k].getToggleState() != on)
                pads[(size_t) k].setToggleState (on, juce::dontSendNotification);
        }

        const bool recording = isRecording && isRecording();
        if (takeKey.getToggleState() != recording)
            takeKey.setToggleState (recording, juce::dontSendNotification);
        takeChip.refresh();

        // A panel opened or closed in front of the page shows or hides captions beside its edge.
        if (auto covers = coversInFront(); covers != shownCovers)
        {
            // Kept before the repaint so that the next refresh compares with what is now in front
            // and does not repaint again. The comparison covers order as well, so two panels
            // swapping places also counts as a change.
            shownCovers = std::move (covers);
            repaint();
        }

        // The lanes follow the held lanes, their settings and the steps the harp plays now.
        if (subPage == 0)
            lanes.refresh (harpPanel.display.lanePos);

        // The ARC preview's play head moves with the strings' copy of the display block.
        if (subPage == 1)
            refreshArcPreview();
    }

    ArcPreviewShown HarpPage::arcPreviewNow() const
    {
        // The parameter is a position in this list, not a bar count: 2 means 4 bars. The clamp
        // below turns 9 into the last entry, 8 bars, and a non-finite value arrives as 0, giving 1
        // bar.
        static constexpr int barCounts[] { 1, 2, 4, 8 };
        ArcPreviewShown now;
        now.on = processor.harpRaw[HarpIndex::arcOn]->load() > 0.5f;
        now.depth = processor.harpRaw[HarpIndex::arcDepth]->load();
        now.shape = rawIndex (processor, HarpIndex::arcShape);
        now.bars = barCounts[juce::jlimit (0, 3, rawIndex (processor, HarpIndex::arcBars))];
        // -1 means no play head. Paint draws one only at 0 or above, and going from -1 to a column
        // or back is seen as a change like any other move.
        now.playheadX = now.on ? arcPlayheadX (harpAreas().arc, harpPanel.display.arcPhase) : -1;
        return now;
    }

    juce::RectangleList<int> HarpPage::refreshArcPreview()
    {
        const auto now = arcPreviewNow();
        // This local `areas` hides the member of the same name, so the arc's rectangle is taken
        // from harpAreas(). With no valid earlier state there is nothing to compare against, and
        // the whole preview is repainted.
        auto areas = arcShownValid ? arcPreviewChanges (arcShown, now, harpAreas().arc)
                                   : juce::RectangleList<int> (arcPreviewArea (harpAreas().arc));
        // Clipped before use so that the returned list matches what is repainted on the page.
        areas.clipTo (getLocalBounds());
        for (const auto& area : areas)
            repaint (area);

        // repaint() only marks the areas; painting happens later and takes the play head's column
        // from here, so this must hold the state those areas were worked out from.
        arcShown = now;
        arcShownValid = true;
        return areas;
    }

    //==============================================================================
    std::vector<HarpPage::Module> HarpPage::modules() const
    {
        return harpModules (subPage, areas);
    }

    juce::PopupMenu HarpPage::moduleMenu (const Module& module) const
    {
        // A module without a switch has a negative `onIndex` and reads as 0.
        const float switchRaw = module.onIndex >= 0 ? processor.harpRaw[module.onIndex]->load() : 0.0f;

        talv::oska::ui::MenuModel model;
        // The first row carries the module's name with id 0, the same id JUCE reports when a menu
        // is dismissed, so offered actions need other ids.
        model.push_back ({ 0, module.name, true, false, true });
        for (const auto& item : harpModuleMenu (module, switchRaw))
            model.push_back ({ item.id, item.text });

        return talv::oska::ui::createMenu (model);
    }

    void HarpPage::applyModuleChoice (const Module& module, int itemId)
    {
        const float switchRaw = juce::isPositiveAndBelow (module.onIndex, kHarpParamCount)
                                    ? processor.harpRaw[module.onIndex]->load() : 0.0f;

        // The change is worked out on a full copy of the harp's values and written back as a full
        // set, so parameters outside the module must pass through harpModuleChange unaltered.
        std::array<float, kHarpParamCount> values {};
        processor.currentHarpValues (values.data());

        const auto change = harpModuleChange (module, itemId, switchRaw, values);
        // Leaves before the undo step is opened; a dismissed menu would otherwise add an empty
        // step to the history.
        if (! change.acts)
            return;

        // Opened before the values are written so that they all fall into this one step.
        processor.beginUndoStep (change.stepLabel);
        processor.applyHarpValues (change.values.data());

        if (status)
            status (change.status);
    }

    void HarpPage::showModuleMenu (const Module& module)
    {
        // The menu is asynchronous and this method returns while it is still open. The page may be
        // deleted before a choice arrives, which turns the SafePointer null, and the module is
        // copied into the handler because the list it came from lives only in mouseDown.
        juce::Component::SafePointer<HarpPage> page (this);
        moduleMenu (module).showMenuAsync (juce::PopupMenu::Options().withMousePosition(), [page, module] (int id)
        {
            if (page != nullptr)
                page->applyModuleChoice (module, id);
        });
    }

    void HarpPage::mouseDown (const juce::MouseEvent& e)
    {
        // Controls and the lanes have menus of their own; the strings take no clicks, so a
        // press over them arrives here.
        if (! e.mods.isRightButtonDown() || e.eventComponent != this)
            return;

        // The index found below refers to this very list, so both come from one call, made for the
        // sub-page shown at the press.
        const auto list = modules();
        const int found = harpModuleAt (list, e.getPosition());
        if (found >= 0)
            showModuleMenu (list[(size_t) found]);
    }

    // Where this returns false, neither the page nor any of its children gets the mouse, and the
    // press goes on to whatever lies behind.
    bool HarpPage::hitTest (int x, int y)
    {
        return harpPageTakesPoint (x, y) && juce::Component::hitTest (x, y);
    }

    // JUCE draws children with a higher index later, so the siblings after the page are those in
    // front of it. Their bounds are in the parent's coordinates; taking off the page's position
    // converts them: a panel at (700, 100) with the page at (10, 20) becomes (690, 80). Visible
    // siblings are listed even if they do not touch the page.
    std::vector<juce::Rectangle<int>> HarpPage::coversInFront() const
    {
        std::vector<juce::Rectangle<int>> covers;
        if (const auto* parent = getParentComponent())
            for (int i = parent->getIndexOfChildComponent (this) + 1; i < parent->getNumChildComponents(); ++i)
                if (const auto* c = parent->getChildComponent (i); c->isVisible())
                    covers.push_back (c->getBounds() - getPosition());
        return covers;
    }

    //==============================================================================
    void HarpPage::paint (juce::Graphics& g)
    {
        const auto& p = talv::oska::currentPalette();
        const int w = getWidth(), h = getHeight();
        const auto note = talv::oska::contrastColour (p[Col::dimText], p[Col::panel], 5.0f);

        // 1. The backdrop below the editor's header, 2. THE HAND, the sub-page's module frames
        // and 4. PERFORM: they change only with the sub-page, so they are kept as one picture,
        // painted again only for a new sub-page, size or skin. What the sub-page draws over its
        // frames (3) comes after; nothing of it lies over THE HAND or PERFORM.
        g.reduceClipRegion (0, 62, w, std::max (0, h - 62));
        // paintFrames may depend only on the sub-page, the size and the skin. Anything else it
        // drew from would go stale in the kept picture until one of those changed.
        layer.draw (g, { 0, 0, w, h }, juce::String (subPage), [this, w, h] (juce::Graphics& lg)
        {
            // The picture has a graphics context of its own, so the clip is set again. A page 640
            // high leaves 578 rows below y 62; one shorter than 62 leaves none rather than a
            // negative height.
            lg.reduceClipRegion (0, 62, w, std::max (0, h - 62));
            paintFrames (lg);
        });

        // 3. The sub-page's notes and the ARC preview (the lanes draw themselves).
        switch (subPage)
        {
            case 1: paintTimeAndArc (g); break;
            case 2: paintHandsAndCanon (g); break;
            case 3: paintMidi (g); break;
            default: break;
        }
        // Set again because the sub-page painters above leave their own font and colour behind.
        g.setFont (bodyFont());
        g.setColour (note);

        // 5. Captions under the knobs that show and no panel in front hides, where a repaint
        // reaches them (most repaints are the strings' and the lanes' own).
        const auto covers = coversInFront();
        // A knob's visibility stands in for its sub-page: setPage has already hidden the others'
        // knobs, so the caption's own `subPage` is not consulted here.
        for (const auto& c : captions)
        {
            const auto b = c.control->getBounds();
            const auto box = harpCaptionBox (b);
            if (! g.clipRegionIntersects (box.expanded (1)) || ! c.control->isVisible() || ! harpCaptionShown (b, covers))
                continue;
            g.drawText (c.caption, box, juce::Justification::centred, true);
        }

        // 6. The dot on TAKE while it records is drawn over the children (below).
    }

    // The dot sits inside the TAKE key's left end: drawn over the key, or the key's own fill
    // would hide it.
    void HarpPage::paintOverChildren (juce::Graphics& g)
    {
        // Asks the callback directly, so the dot follows the recording itself, while the key's
        // toggle state catches up at the next refresh.
        if (! isRecording || ! isRecording() || ! takeKey.isVisible())
            return;
        const auto light = talv::oska::ui::recordingLightBox (takeKey.getBounds());
        if (g.clipRegionIntersects (light))
            talv::oska::drawRecordingLight (g, light.toFloat(), takeKey.getToggleState());
    }

    void HarpPage::paintFrames (juce::Graphics& g)
    {
        const auto& p = talv::oska::currentPalette();
        // The backdrop goes down first because the frames are drawn on top of it.
        talv::oska::drawBackdrop (g, getLocalBounds());

        talv::oska::drawPanel (g, areas.hand.toFloat(), 4.0f, "THE HAND");

        // The strings' frame, and the lanes' frame on the LANES sub-page: the panels leave them out.
        harpPanel.paintFrame (g, harpPanel.getBounds().toFloat());
        // The lanes keep their bounds while hidden, so without this test their frame would appear
        // on the other sub-pages too.
        if (subPage == 0)
            lanes.paintFrame (g, lanes.getBounds().toFloat());

        switch (subPage)
        {
            case 1:
                talv::oska::drawPanel (g, areas.time.toFloat(), 4.0f, "TIME");
                talv::oska::drawPanel (g, areas.key.toFloat(), 4.0f, "KEY");
                talv::oska::drawPanel (g, areas.arc.toFloat(), 4.0f, "ARC");
                break;
            case 2:
                talv::oska::drawPanel (g, areas.hands.toFloat(), 4.0f, "TWO HANDS");
                talv::oska::drawPanel (g, areas.canon.toFloat(), 4.0f, "CANON");
                talv::oska::drawPanel (g, areas.open.toFloat(), 4.0f, "OPEN");
                break;
            case 3:
                talv::oska::drawPanel (g, areas.midi.toFloat(), 4.0f, "MIDI");
                break;
            default:
                break;
        }

        // The panel gets no title of its own; the strip's heading is drawn below, 16 px in from
        // the left edge.
        talv::oska::drawPanel (g, areas.perform.toFloat(), 4.0f, {});
        g.setFont (bodyFont());
        g.setColour (talv::oska::contrastColour (p[Col::dimText], p[Col::panel], 5.0f));
        g.drawText ("PERFORM  (HOLD THEM)", juce::Rectangle<int> (areas.perform.getX() + 16, areas.perform.getY() + 4, 200, 14),
                    juce::Justification::centredLeft, true);
    }

    void HarpPage::paintTimeAndArc (juce::Graphics& g)
    {
        const auto& p = talv::oska::currentPalette();
        const auto note = talv::oska::contrastColour (p[Col::dimText], p[Col::panel], 5.0f);
        const auto arc = areas.arc;
        const auto key = areas.key;

        // Its frames are in the page's picture (paintFrames). Each part below is skipped where a
        // repaint does not reach it: most refreshes repaint only the play head's columns.
        g.setFont (bodyFont());
        if (g.clipRegionIntersects (arcPreviewArea (arc)))
        {
            // The arc's shape over its bars, drawn at its depth. A live page draws the play head
            // where its last refresh saw it, so that the refresh's repaints are where it shows.
            const auto live = arcPreviewNow();
            // Before the first refresh of the sub-page, or while the strings' timer rests, the
            // column comes from the live values instead.
            const int playheadX = arcShownValid && harpPanel.ticking() ? arcShown.playheadX : live.playheadX;
            g.setColour (p[Col::well].withAlpha ((juce::uint8) 178));
            g.fillRect (arcPreviewWell (arc));

            g.setColour (live.on ? p[Col::accent].withAlpha ((juce::uint8) 230) : p[Col::dimText].withAlpha ((juce::uint8) 115));
            g.strokePath (arcPreviewCurve (arc, live.shape, live.depth), juce::PathStrokeType (1.5f));

            // The switch is read live but the column may be the stored one. Turning the arc off
            // drops the head at the next paint, while after turning it on the stored -1 holds it
            // back until a refresh has run.
            if (live.on && playheadX >= 0)
            {
                g.setColour (p[Col::accent2]);
                g.fillRect (playheadX, arc.getY() + 92, 1, 56);
            }

            g.setColour (note);
            // Multiplying before dividing keeps the rounding from adding up across the bars. With
            // 303 px inside the margins and 4 bars, the last number starts at 3 * 303 / 4 = 227,
            // where 3 * (303 / 4) would give 225.
            for (int i = 0, bars = live.bars; i < bars; ++i)
                g.drawText (juce::String (i + 1),
                            juce::Rectangle<int> (arc.getX() + 16 + i * (arc.getWidth() - 32) / bars + 2, arc.getY() + 94, 20, 10),
                            juce::Justification::centredLeft, false);
        }

        g.setColour (note);
        // The width stops at 0 for an area narrower than its two 16 px margins.
        const juce::Rectangle<int> keyNote (key.getX() + 16, key.getY() + 128, std::max (0, key.getWidth() - 32), 40);
        if (g.clipRegionIntersects (keyNote))
            g.drawFittedText ("FOR THE ORNAMENTS AND THE CANON.\nTHE CHORD: ALWAYS IN THE KEY OF WHAT YOU HOLD.",
                              keyNote, juce::Justification::topLeft, 3, 1.0f);

        const juce::Rectangle<int> opens (arc.getX() + 16, arc.getBottom() - 54, 200, 12);
        if (g.clipRegionIntersects (opens))
            g.drawText ("ARC OPENS", opens, juce::Justification::centredLeft, true);
    }

    void HarpPage::paintHandsAndCanon (juce::Graphics& g)
    {
        const auto& p = talv::oska::currentPalette();

        // Its frames are in the page's picture (paintFrames).
        g.setFont (bodyFont());
        g.setColour (talv::oska::contrastColour (p[Col::dimText], p[Col::panel], 5.0f));

        // The note hangs from the bottom of its area: with the bottom at 600 it spans 560 to 588,
        // leaving 12 px beneath. The scale of 1.0 keeps the letters at full width, so long text
        // wraps to the second line.
        auto noteIn = [&g] (juce::Rectangle<int> area, const char* text)
        {
            g.drawFittedText (text, { area.getX() + 16, area.getBottom() - 40, std::max (0, area.getWidth() - 32), 28 },
                              juce::Justification::topLeft, 2, 1.0f);
        };
        noteIn (areas.hands, "THE RIGHT HAND PLAYS ON CHANNEL OUT (MIDI PAGE).");
        noteIn (areas.open, "PRESS HARDER: MORE OCTAVES, MORE RATCHETS.");
    }

    void HarpPage::paintMidi (juce::Graphics& g)
    {
        const auto& p = talv::oska::currentPalette();
        const auto midi = areas.midi;

        // Its frames are in the page's picture (paintFrames).
        const juce::String routing = standalone()
            ? "THE APP: PICK THE MIDI INPUT AND OUTPUT IN ITS SETTINGS (OPTIONS > AUDIO / MIDI SETTINGS)."
            : "ABLETON LIVE: PUT OSKA ON A MIDI TRACK, THEN ON THE SYNTH'S TRACK SET MIDI FROM TO THAT TRACK "
              "(AND ITS TALV OSKA). OSKA MAKES NO SOUND OF ITS OWN.";

        // Long notes wrap onto their lines rather than squeeze onto one.
        g.setFont (bodyFont());
        g.setColour (talv::oska::contrastColour (p[Col::dimText], p[Col::panel], 5.0f));
        // The routing text differs between the app and a plug-in, while the sentence on the tower
        // follows both. The box must hold the longer of the two in four lines at most.
        g.drawFittedText (routing + "  TOWER INTO HARP: THE TOWER'S NOTES COME IN ON ITS RINGERS' CHANNELS; CHANNEL IN 0 TAKES THEM ALL.",
                          { midi.getX() + 30, midi.getY() + 120, std::max (0, midi.getWidth() - 60), 70 },
                          juce::Justification::topLeft, 4, 1.0f);
    }
}
