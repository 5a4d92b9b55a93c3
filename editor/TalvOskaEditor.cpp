/*
 * Builds the editor, binds its controls to the processor's parameters and keeps the picture in
 * step with the engine. The controls lie on one surface of fixed design size, which is scaled as a
 * whole to the window. A timer runs refresh(), which polls the processor and repaints what has
 * changed; once things are quiet the timer stops and the processor's callback runs the same
 * refresh. Presses on the controls open undo steps and releases close them. Menus, choosers and
 * closing panels answer later, through callbacks that first check that the editor still exists.
 */
#include "editor/TalvOskaEditor.h"
#include "editor/AppIcon.h"
#include "editor/EditorLayout.h"
#include "editor/ViewRules.h"
#include "editor/look/Drawing.h"
#include "editor/menus/ViewMenu.h"
#include "editor/StepNaming.h"
#include "panels/DockSetup.h"
#include "editor/menus/MidiMenu.h"
#include "editor/menus/MidiLinksMenu.h"
#include "editor/InstrumentKeys.h"
#include "editor/TouchText.h"
#include "editor/TowerModules.h"
#include "content/PresetFiles.h"
#include "content/XmlText.h"
#include "editor/menus/PresetMenu.h"
#include "editor/menus/ClipMenu.h"
#include "processor/PresetLoading.h"
#include "engine/LaneFunctions.h"
#include "processor/MidiMap.h"
#include "processor/StepNames.h"
#include "views/TowerPageGeometry.h"

#include <cmath>

#include <cstring>

using talv::oska::ui::Learnable;

namespace
{
    int towerInt (const TalvOskaProcessor& p, int index)
    {
        // The cast cuts off a fraction (2.9 gives 2), so this suits parameters that hold whole
        // numbers, such as choices and switches.
        return (int) p.towerRaw[index]->load();
    }

    float towerValue (const TalvOskaProcessor& p, int index)
    {
        return p.towerRaw[index]->load();
    }

    // Sets an alpha only when it differs from the target by more than the tolerance.
    void setAlphaIfAway (juce::Component& c, float target, float tolerance)
    {
        // JUCE keeps a component's alpha in 8 bits, so the value read back can differ a little
        // from the one set: 0.35 becomes 89 of 255 and reads as 0.349. The tolerance of 0.01 that
        // refresh() passes is wider than one such step of about 0.004.
        if (std::abs (c.getAlpha() - target) > tolerance)
            c.setAlpha (target);
    }

    void setVisibleIfChanged (juce::Component& c, bool visible)
    {
        if (c.isVisible() != visible)
            c.setVisible (visible);
    }

    void setToggleIfChanged (juce::Button& b, bool on)
    {
        // Sent without notification, because this only shows a state the processor already has; a
        // notification would make it look like a click to the button's listeners.
        if (b.getToggleState() != on)
            b.setToggleState (on, juce::dontSendNotification);
    }
}

//==============================================================================
std::array<juce::Component*, 14> TalvOskaEditor::RingerStrip::dimmed()
{
    // What refresh() fades when the ringer is off. The onKey is not in the list, so it keeps its
    // full strength on a dimmed strip.
    return { &methodBox, &cardBox, &rateBox, &octaveKnob, &gateKnob, &velocityKnob, &channelKnob, &shiftKnob,
             &pulsesKnob, &stepsKnob, &rotateKnob, &strumKnob, &reverseKey, &rekeyKey };
}

std::array<juce::Slider*, 8> TalvOskaEditor::RingerStrip::knobs()
{
    // The order must match the knob rectangles of EditorLayout::strip(), since layoutContent()
    // pairs the two by index. The strumKnob is left out because it has a rectangle of its own.
    return { &octaveKnob, &gateKnob, &velocityKnob, &channelKnob, &shiftKnob, &pulsesKnob, &stepsKnob, &rotateKnob };
}

//==============================================================================
TalvOskaEditor::TalvOskaEditor (TalvOskaProcessor& p)
    : juce::AudioProcessorEditor (p),
      audioProcessor (p),
      lookAndFeel (sharedLook->look)
{
    // The shared look is every window's default while any editor is open (menus, tooltips,
    // dialogs); this editor and its children draw with it too.
    setLookAndFeel (&lookAndFeel);

    addAndMakeVisible (content);

    thanksSpot.setTooltip (TowerControls::headerTooltip ("thanksSpot"));
    thanksSpot.onClick = [this] { thanksPage.showOver (content); };
    content.addAndMakeVisible (thanksSpot);

    auto setHeader = [] (juce::Component& c, const juce::String& name)
    {
        // Finds the control's row by its name, so a name that has no row leaves the control
        // without style, tooltip and MIDI target, and nothing reports it. A negative midiTarget in
        // a row means that the control cannot be learned, and the property is then not set.
        for (const auto& row : TowerControls::headerRows())
        {
            if (name != row.name)
                continue;
            if (juce::String (row.style).isNotEmpty())
                c.getProperties().set ("style", juce::String (row.style));
            if (auto* tip = dynamic_cast<juce::SettableTooltipClient*> (&c))
                tip->setTooltip (row.tooltip);
            if (row.midiTarget >= 0)
                c.getProperties().set ("midiTarget", row.midiTarget);
        }
    };

    setHeader (previousKey, "previousKey");
    setHeader (nextKey, "nextKey");
    previousKey.onClick = [this] { stepPreset (-1); };
    nextKey.onClick = [this] { stepPreset (1); };
    content.addAndMakeVisible (previousKey);
    content.addAndMakeVisible (nextKey);

    setHeader (presetKey, "presetKey");
    presetKey.onClick = [this] { showPresetMenu(); };
    content.addAndMakeVisible (presetKey);

    setHeader (saveKey, "saveKey");
    saveKey.onClick = [this] { savePreset(); };
    content.addAndMakeVisible (saveKey);

    setHeader (midiKey, "midiKey");
    midiKey.onClick = [this] { showMidiLinks(); };
    content.addAndMakeVisible (midiKey);

    setHeader (randomKey, "randomKey");

    audioProcessor.onStatus = [this] (const juce::String& text) { showStatus (text); };

    for (auto* key : { &randomKey, &undoKey, &redoKey, &historyKey, &resetKey })
        content.addAndMakeVisible (key);
    resetKey.onClick = [this] { toggleResetPanel(); };
    randomKey.onClick = [this] { toggleRandomDock(); };
    undoKey.onClick = [this] { audioProcessor.undoStep(); };
    redoKey.onClick = [this] { audioProcessor.redoStep(); };
    historyKey.onClick = [this] { toggleHistory(); };
    setHeader (viewKey, "viewKey");
    viewKey.setButtonText ("skin");
    viewKey.onClick = [this] { showViewMenu(); };
    content.addAndMakeVisible (viewKey);

    // The skin of the process comes from the settings; the look takes its colours again.
    talv::oska::setCurrentSkin (settings->skin());
    lookAndFeel.refreshColours();

    harpView = settings->harpView();

    towerPanel.frameDrawnBehind = true;   // in the tower page's kept picture
    content.addAndMakeVisible (towerPanel);

    // Controls are added in two halves with the harp page between them. A child added later lies
    // in front of earlier ones, so the second half and the strips lie over the harp page until
    // updateView() brings its cover and the page forward.
    configureTowerControls (true);
    // Must come before the window gets a size: resized() sizes the content surface, whose own
    // resized() calls layoutContent(), and that places harpPage without asking whether it exists.
    makeHarpPage();
    configureTowerControls (false);
    configureStrips();

    setResizable (true, true);
    // Both limits have the shape of the 1000 by 640 design: 700 by 448 is a scale of 0.7 and 1750
    // by 1120 a scale of 1.75. Limits of another shape would clash with the fixed aspect ratio
    // below.
    setResizeLimits (700, 448, 1750, 1120);
    if (auto* sizeLimits = getConstrainer())
        sizeLimits->setFixedAspectRatio (1000.0 / 640.0);

    // The second argument asks for the mouse events of all nested children too. Without it a press
    // on a knob would stay with the knob, and mouseDown() could not open an undo step for it.
    addMouseListener (this, true);
    setWantsKeyboardFocus (true);

    setSize (EditorLayout::designWidth, EditorLayout::designHeight);
    const float s = settings->scale();
    // The stored scale is applied to the design size, so a scale of 1.25 opens the window at 1250
    // by 800.
    setSize (juce::roundToInt (1000.0f * s), juce::roundToInt (640.0f * s));

    // The stored sub-page is shown before the page learns to store it, so opening writes nothing.
    harpPage->setPage (settings->harpPage());
    harpPage->onPageChanged = [this] (int page) { settings->setHarpPage (page); };

    updateView();

    // A change made without a press (a wheel turn, keys on a focused box, a popup's choice) is
    // written into the history, and so into a step of its own, as soon as it is made.
    gestureWatch = std::make_unique<talv::oska::ui::GestureWatch> (audioProcessor,
                                                                  [this] { audioProcessor.flushParameterState(); });
    audioProcessor.editorRestingRefresh = [this] { refreshWhileResting(); };
    startTimer (33);
}

// The callbacks that reach into this editor are cut first. The panels and attachments are then
// ended here in the body, while the controls they refer to, which are members, still exist.
TalvOskaEditor::~TalvOskaEditor()
{
    // No status text may reach an editor whose members are going.
    audioProcessor.onStatus = nullptr;
    audioProcessor.editorRestingRefresh = nullptr;
    gestureWatch.reset();
    stopTimer();
    // JUCE requires that no component still uses a look when that look is destroyed, so the editor
    // lets go of it before its members go.
    setLookAndFeel (nullptr);

    historyPanel.reset();
    resetPanel.reset();
    randomDock.reset();
    knobCaptions.clear();
    comboAttachments.clear();
    buttonAttachments.clear();
    sliderAttachments.clear();
}

//==============================================================================
void TalvOskaEditor::configureTowerControls (bool beforeHarpPage)
{
    const auto& rows = beforeHarpPage ? TowerControls::beforeHarpPage() : TowerControls::afterHarpPage();
    for (const auto& row : rows)
    {
        // A row whose name towerControl() does not know stops a debug build here; a release build
        // leaves that control out and carries on.
        auto* c = towerControl (row.name);
        jassert (c != nullptr);
        if (c == nullptr)
            continue;

        // The casts below are unchecked, so a row's binding must agree with the type of the
        // control its name stands for: a combo row must name a ComboBox, a knob row a Slider. Rows
        // without a binding get their style, MIDI target and tooltip here, since no addTower
        // function does it for them.
        switch (row.binding)
        {
            case TowerControls::Binding::combo:
                addTowerCombo (*static_cast<juce::ComboBox*> (c), row.parameter, row.tooltip);
                break;
            case TowerControls::Binding::toggle:
                addTowerToggle (*static_cast<juce::Button*> (c), row.parameter, row.tooltip);
                break;
            case TowerControls::Binding::knob:
                addTowerKnob (*static_cast<juce::Slider*> (c), row.parameter, row.text, row.tooltip);
                break;
            case TowerControls::Binding::none:
                if (juce::String (row.style).isNotEmpty())
                    c->getProperties().set ("style", juce::String (row.style));
                if (row.midiTarget >= 0)
                    c->getProperties().set ("midiTarget", row.midiTarget);
                if (auto* tip = dynamic_cast<juce::SettableTooltipClient*> (c))
                    tip->setTooltip (row.tooltip);
                content.addAndMakeVisible (c);
                break;
        }
    }

    if (beforeHarpPage)
    {
        bobKey.onClick = [this] { callBell (1); };
        singleKey.onClick = [this] { callBell (2); };
        writeKey.onClick = [this] { writeMyTouch(); };

        for (int i = 0; i < 3; ++i)
        {
            auto& key = instrumentKeys[(size_t) i];
            key.setButtonText (TowerControls::instrumentTexts[i]);
            key.getProperties().set ("style", "pill");
            key.getProperties().set ("midiTarget", TowerIndex::instrument);
            key.setTooltip (TowerControls::instrumentTooltip (i));
            // The three keys show one parameter between them, so a click must not flip the clicked
            // key by itself. It goes to chooseInstrument(), and refresh() lights the key whose
            // number equals INSTRUMENT.
            key.setClickingTogglesState (false);
            key.onClick = [this, i] { chooseInstrument (i); };
            content.addAndMakeVisible (key);
        }

        viewToggle.getProperties().set ("style", "pill");
        viewToggle.setTooltip ("TOWER INTO HARP: both play. Look at the harp, or back at the tower (nothing changes in the sound)");
        viewToggle.onClick = [this]
        {
            // Starts from the page on screen, not from the last wish, so a click asks for the
            // other page. updateView() then has ViewRules::page() decide what the current
            // instrument shows.
            harpView = ! harpShown;
            updateView();
        };
        content.addChildComponent (viewToggle);
    }
    else
    {
        // The key does not flip itself on a click: toggleTake() and refresh() set it from
        // isRecording(), so it shows whether a take is running.
        takeKey.setClickingTogglesState (false);
        takeKey.onClick = [this] { toggleTake(); };
        takeChip.takeFile = [this] { return audioProcessor.lastTakeFile(); };
    }
}

void TalvOskaEditor::configureStrips()
{
    for (int r = 0; r < 4; ++r)
    {
        auto& strip = strips[(size_t) r];
        // Ringers 0 to 3 are lettered A to D. The text must be set before the rows are bound,
        // because addTowerToggle() writes the parameter's name on a button whose text is still
        // empty.
        strip.onKey.setButtonText (juce::String::charToString ((juce::juce_wchar) ('A' + r)));
        for (const auto& row : TowerControls::stripRows())
        {
            // Each row with a binding must have its name in stripControl(). The result is used
            // below without a test, unlike in configureTowerControls(), which skips an unknown
            // name.
            auto* c = stripControl (r, row.name);
            const int k = TowerControls::stripParameter (row, r);
            const auto tooltip = TowerControls::stripTooltip (row, r);
            switch (row.binding)
            {
                case TowerControls::Binding::combo:  addTowerCombo (*static_cast<juce::ComboBox*> (c), k, tooltip); break;
                case TowerControls::Binding::toggle: addTowerToggle (*static_cast<juce::Button*> (c), k, tooltip); break;
                case TowerControls::Binding::knob:   addTowerKnob (*static_cast<juce::Slider*> (c), k, {}, tooltip); break;
                case TowerControls::Binding::none:   break;
            }
        }
    }
}

void TalvOskaEditor::makeHarpPage()
{
    harpPage = std::make_unique<talv::morvatek::ui::HarpPage> (audioProcessor, [this] (const juce::String& text) { showStatus (text); });
    harpPage->onTake = [this] { toggleTake(); };
    harpPage->onChooseClip = [this] { chooseHarpClip(); };
    harpPage->takeFile = [this] { return audioProcessor.lastTakeFile(); };
    harpPage->isRecording = [this] { return audioProcessor.isRecording(); };
    // Opaque is a promise that the cover paints its whole area, so JUCE need not draw the tower
    // controls that lie behind it while the harp page shows.
    harpCover.setOpaque (true);
    harpCover.setInterceptsMouseClicks (false, false);
    content.addChildComponent (harpCover);
    content.addChildComponent (*harpPage);
}

juce::Component* TalvOskaEditor::towerControl (const juce::String& name)
{
    // The names must be spelled as in the rows of TowerControls, which are looked up through this
    // table. A new control needs an entry here as well as its row, or configureTowerControls()
    // will not add it.
    const std::pair<const char*, juce::Component*> all[] {
        { "bobKey", &bobKey }, { "singleKey", &singleKey }, { "touchBox", &touchBox }, { "writeKey", &writeKey },
        { "inputBox", &inputBox }, { "keyBox", &keyBox }, { "scaleBox", &scaleBox }, { "latchKey", &latchKey },
        { "colourKnob", &colourKnob }, { "bellsKnob", &bellsKnob }, { "spreadKnob", &spreadKnob }, { "lowKnob", &lowKnob },
        { "tuningBox", &tuningBox }, { "mpeKey", &mpeKey }, { "swingKnob", &swingKnob }, { "humanKnob", &humanKnob },
        { "weightKnob", &weightKnob }, { "tempoKnob", &tempoKnob }, { "gapKey", &gapKey }, { "thruKey", &thruKey },
        { "callKeysKey", &callKeysKey }, { "townKey", &townKey }, { "dayKey", &dayKey }, { "dayLengthBox", &dayLengthBox },
        { "dayDepthKnob", &dayDepthKnob }, { "takeKey", &takeKey }, { "takeChip", &takeChip },
    };
    for (const auto& [n, c] : all)
        if (name == n)
            return c;
    return nullptr;
}

juce::Component* TalvOskaEditor::stripControl (int ringer, const juce::String& name)
{
    // A ringer number outside 0 to 3 is moved to the nearest end, so the array is never indexed
    // out of range; 7 gives the last strip.
    auto& s = strips[(size_t) juce::jlimit (0, 3, ringer)];
    const std::pair<const char*, juce::Component*> all[] {
        { "onKey", &s.onKey }, { "methodBox", &s.methodBox }, { "cardBox", &s.cardBox }, { "rateBox", &s.rateBox },
        { "octaveKnob", &s.octaveKnob }, { "gateKnob", &s.gateKnob }, { "velocityKnob", &s.velocityKnob },
        { "channelKnob", &s.channelKnob }, { "shiftKnob", &s.shiftKnob }, { "pulsesKnob", &s.pulsesKnob },
        { "stepsKnob", &s.stepsKnob }, { "rotateKnob", &s.rotateKnob }, { "strumKnob", &s.strumKnob },
        { "reverseKey", &s.reverseKey }, { "rekeyKey", &s.rekeyKey },
    };
    for (const auto& [n, c] : all)
        if (name == n)
            return c;
    return nullptr;
}

void TalvOskaEditor::addTowerCombo (juce::ComboBox& box, int k, const juce::String& tooltip)
{
    const auto& spec = towerSpecs()[(size_t) k];
    // The items must be in the box before the attachment is made, because the attachment turns the
    // parameter's value into an index using the number of items. With five choices a normalised
    // value of 0.5 gives 0.5 * 4 = 2, the third item. The ids start at 1, as JUCE keeps 0 for
    // "nothing selected".
    for (int i = 0; i < spec.choices.size(); ++i)
        box.addItem (spec.choices[i], i + 1);
    box.setTooltip (tooltip);
    box.getProperties().set ("midiTarget", k);
    comboAttachments.push_back (std::make_unique<juce::ComboBoxParameterAttachment> (*audioProcessor.parameters.getParameter (spec.id), box));
    content.addAndMakeVisible (box);
}

void TalvOskaEditor::addTowerToggle (juce::Button& button, int k, const juce::String& tooltip)
{
    const auto& spec = towerSpecs()[(size_t) k];
    // The attachment passes the button's own toggle state on to the parameter, so a click has to
    // flip that state for the parameter to change.
    button.setClickingTogglesState (true);
    button.getProperties().set ("style", "pill");
    button.setTooltip (tooltip);
    if (button.getButtonText().isEmpty())
        button.setButtonText (spec.name);
    button.getProperties().set ("midiTarget", k);
    buttonAttachments.push_back (std::make_unique<juce::ButtonParameterAttachment> (*audioProcessor.parameters.getParameter (spec.id), button));
    content.addAndMakeVisible (button);
}

void TalvOskaEditor::addTowerKnob (juce::Slider& slider, int k, const juce::String& caption, const juce::String& tooltip)
{
    const auto& spec = towerSpecs()[(size_t) k];
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The value bubble is a child of the design surface, drawn by the look, not a window of its own.
    slider.setPopupDisplayEnabled (true, true, &content, 2000);
    slider.setTooltip (tooltip);
    slider.getProperties().set ("midiTarget", k);
    sliderAttachments.push_back (std::make_unique<juce::SliderParameterAttachment> (*audioProcessor.parameters.getParameter (spec.id), slider));
    content.addAndMakeVisible (slider);
    // The strip knobs come with an empty caption from configureStrips() and so get no entry here.
    if (caption.isNotEmpty())
        knobCaptions.emplace_back (&slider, caption);
}

//==============================================================================
int TalvOskaEditor::titleWidth()
{
    return (int) talv::oska::skinFont (24.0f).getStringWidthFloat ("TALV OSKA");
}

// Places everything in design pixels, whatever the window's size. It runs when the content surface
// gets its size, after a skin change, and whenever a dock or the history panel has just been
// opened. That is why those three may be null here while the fixed controls may not.
void TalvOskaEditor::layoutContent()
{
    namespace L = EditorLayout;

    const auto h = L::header (titleWidth());
    thanksSpot.setBounds (h.thanksSpot);
    previousKey.setBounds (h.previousKey);
    presetKey.setBounds (h.presetKey);
    nextKey.setBounds (h.nextKey);
    saveKey.setBounds (h.saveKey);
    // The place in this array is the slot in the row of icons: randomKey takes slot 0 and midiKey
    // slot 5.
    juce::Component* icons[] { &randomKey, &undoKey, &redoKey, &historyKey, &resetKey, &midiKey };
    for (int i = 0; i < 6; ++i)
        icons[i]->setBounds (L::iconKey (i));
    viewKey.setBounds (L::viewKey);
    for (size_t i = 0; i < 3; ++i)
        instrumentKeys[i].setBounds (h.instrumentKeys[i]);
    viewToggle.setBounds (h.viewToggle);

    harpPage->setBounds (L::harpPage);
    harpCover.setBounds (L::harpPage.withTrimmedTop (62));
    towerPanel.setBounds (L::towerPanel);

    const auto calls = L::callRow();
    singleKey.setBounds (calls.singleKey);
    bobKey.setBounds (calls.bobKey);
    touchBox.setBounds (calls.touchBox);
    writeKey.setBounds (calls.writeKey);

    const auto b = L::bells();
    inputBox.setBounds (b.inputBox);
    keyBox.setBounds (b.keyBox);
    scaleBox.setBounds (b.scaleBox);
    latchKey.setBounds (b.latchKey);
    juce::Slider* bellKnobs[] { &colourKnob, &bellsKnob, &spreadKnob, &lowKnob };
    for (size_t i = 0; i < 4; ++i)
        bellKnobs[i]->setBounds (b.knobs[i]);
    tuningBox.setBounds (b.tuningBox);
    mpeKey.setBounds (b.mpeKey);

    const auto rope = L::rope();
    juce::Slider* ropeKnobs[] { &swingKnob, &humanKnob, &weightKnob, &tempoKnob };
    for (size_t i = 0; i < 4; ++i)
        ropeKnobs[i]->setBounds (rope.knobs[i]);
    gapKey.setBounds (rope.gapKey);
    thruKey.setBounds (rope.thruKey);
    callKeysKey.setBounds (rope.callKeysKey);
    tempoKnob.setEnabled (audioProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone);

    for (int r = 0; r < 4; ++r)
    {
        auto& s = strips[(size_t) r];
        const auto rects = L::strip (r);
        s.onKey.setBounds (rects.onKey);
        s.methodBox.setBounds (rects.methodBox);
        s.cardBox.setBounds (rects.cardBox);
        s.rateBox.setBounds (rects.rateBox);
        const auto knobs = s.knobs();
        for (size_t j = 0; j < knobs.size(); ++j)
            knobs[j]->setBounds (rects.knobs[j]);
        s.strumKnob.setBounds (rects.strumKnob);
        s.reverseKey.setBounds (rects.reverseKey);
        s.rekeyKey.setBounds (rects.rekeyKey);
        // Kept for refresh(), which repaints just this rectangle when only this ringer's card has
        // changed.
        s.cardArea = rects.cardArea;
    }

    const auto t = L::town();
    townKey.setBounds (t.townKey);
    dayKey.setBounds (t.dayKey);
    dayLengthBox.setBounds (t.dayLengthBox);
    dayDepthKnob.setBounds (t.dayDepthKnob);
    takeChip.setBounds (t.takeChip);
    takeKey.setBounds (t.takeKey);
    dayArea = t.dayArea;

    for (size_t z = 0; z < zones.size(); ++z)
        zones[z] = L::zones[z];

    // A dock grows upwards by its chip rows, and by one more row when its AMOUNT needs one.
    for (auto* dock : { randomDock.get(), resetPanel.get() })
    {
        if (dock == nullptr)
            continue;
        // The chip count gives the basic rectangle, and its width is needed to tell whether AMOUNT
        // takes another row. Moving only the top edge keeps the bottom where it is: 30 extra
        // pixels turn a dock reaching from 400 to 600 into one from 370 to 600.
        const auto r = L::dock (dock->chipCount());
        dock->setBounds (r.withTop (r.getY() - dock->extraHeight (r.getWidth())));
    }
    if (historyPanel != nullptr)
        historyPanel->setBounds (L::historyPanel);
}

void TalvOskaEditor::paint (juce::Graphics& g)
{
    // Only what the scaled content leaves uncovered (the whole pixels it covers are its own).
    const auto covered = content.getBounds().toFloat().transformedBy (content.getTransform());
    // Rounded inwards, so a pixel that the content covers only in part is still filled with the
    // background. At a width of 801 the content is 512.64 pixels high; the area left out of the
    // fill ends at 512, and row 512 is painted.
    const auto inner = juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (covered.getX()), (int) std::ceil (covered.getY()),
                                                                 (int) std::floor (covered.getRight()), (int) std::floor (covered.getBottom()));
    if (! inner.isEmpty())
        g.excludeClipRegion (inner);
    if (! g.isClipEmpty())
        g.fillAll (talv::oska::currentPalette()[talv::oska::Colours::background]);
}

void TalvOskaEditor::resized()
{
    // These bounds are the same at each call, and JUCE calls a component's resized() only when its
    // size changes. So the content surface is laid out from here just the first time; later window
    // sizes change only its scale.
    content.setBounds (0, 0, EditorLayout::designWidth, EditorLayout::designHeight);
    content.setTransform (juce::AffineTransform::scale ((float) getWidth() / 1000.0f));
}

// The standalone program's window shows the application icon; a host's window is the host's own.
void TalvOskaEditor::parentHierarchyChanged()
{
    if (audioProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        talv::oska::ui::showAppIconOnWindow (*this);
}

void TalvOskaEditor::Content::resized()
{
    editor.layoutContent();
}

//==============================================================================
void TalvOskaEditor::updateView()
{
    const int instrument = towerInt (audioProcessor, TowerIndex::instrument);
    // The wish in harpView goes in together with INSTRUMENT, and the answer says which page shows,
    // whether the toggle key is there and what it reads. Since refresh() calls this each time, a
    // change of INSTRUMENT from any source is followed too.
    const auto page = ViewRules::page (instrument, harpView);

    if (viewToggle.isVisible() != page.toggleVisible)
    {
        viewToggle.setVisible (page.toggleVisible);
        repaintStatus();   // the status text moves out of the key's way, or back
    }
    viewToggle.setButtonText (page.toggleText);

    // The usual way out. Without it each refresh would reorder the components, store the view and
    // repaint the whole surface.
    if (harpShown == page.showHarp && harpPage->isVisible() == page.showHarp)
        return;

    harpShown = page.showHarp;
    harpView = page.harpView;

    harpCover.setVisible (page.showHarp);
    harpPage->setVisible (page.showHarp);
    // The harp page covers the tower panel whole: hidden, its timer neither copies nor repaints.
    towerPanel.setVisible (! page.showHarp);
    if (page.showHarp)
    {
        harpCover.toFront (false);
        harpPage->toFront (false);
    }

    // The harp page has just gone to the front and would hide an open dock or the history panel,
    // so these are raised again after it.
    for (juce::Component* panel : { (juce::Component*) randomDock.get(), (juce::Component*) resetPanel.get(), (juce::Component*) historyPanel.get() })
        if (panel != nullptr)
            panel->toFront (false);
    keepThanksPageOnTop();

    settings->setHarpView (harpView);
    content.repaint();
}

//==============================================================================
void TalvOskaEditor::timerCallback()
{
    // The refresh comes before the question of resting, so the last change has been taken up
    // before the timer can stop. Thirty quiet refreshes at 33 ms make about 990 ms.
    refresh();
    if (refreshRest.mayRest (refreshRest.changed (audioProcessor), mouseOver.over()))
        stopTimer();
}

void TalvOskaEditor::refreshWhileResting()
{
    // The callback stays in place while the fast timer runs, so it must do nothing then, or the
    // refresh would run from two timers at once.
    if (isTimerRunning())
        return;
    refresh();
    // A change, or the mouse coming back, sets the quiet count to its start, so mayRest() refuses
    // and the fast timer takes over again.
    if (! refreshRest.mayRest (refreshRest.changed (audioProcessor), mouseOver.over()))
        startTimer (33);
}

void TalvOskaEditor::wakeRefresh()
{
    // Called for its effect on the count, not for its answer: reporting a change starts the quiet
    // refreshes again from the beginning. With only the timer restarted, the old count would let
    // it stop again at the next quiet refresh.
    refreshRest.mayRest (true, true);
    if (! isTimerRunning())
        startTimer (33);
}

void TalvOskaEditor::refresh()
{
    auto& p = audioProcessor;

    // 1. The preset's name.
    if (presetKey.getButtonText() != p.held.presetName)
        presetKey.setButtonText (p.held.presetName);

    // 2. The RANDOM dock's ORIGINAL key.
    if (randomDock != nullptr)
        randomDock->setOriginalKey (p.randomMemory.hasOriginal, p.randomMemory.onOriginal);

    // 3. Ringer strips: what METHOD and CARD use is shown, a ringer that is off is dimmed.
    for (int r = 0; r < 4; ++r)
    {
        auto& s = strips[(size_t) r];
        const auto shown = ViewRules::ringerShown (towerInt (p, TowerIndex::ringer (r, TowerIndex::rMethod)),
                                                   towerInt (p, TowerIndex::ringer (r, TowerIndex::rCard)),
                                                   towerValue (p, TowerIndex::ringer (r, TowerIndex::rOn)));
        setVisibleIfChanged (s.pulsesKnob, shown.euclid);
        setVisibleIfChanged (s.stepsKnob, shown.euclid);
        setVisibleIfChanged (s.rotateKnob, shown.euclid);
        setVisibleIfChanged (s.strumKnob, shown.strum);
        setVisibleIfChanged (s.reverseKey, shown.clip);
        setVisibleIfChanged (s.rekeyKey, shown.clip);
        for (auto* c : s.dimmed())
            setAlphaIfAway (*c, shown.alpha, 0.01f);
    }

    // 4. KEY, SCALE and COLOUR.
    const auto bells = ViewRules::bellsShown (towerInt (p, TowerIndex::input), towerValue (p, TowerIndex::dayOn));
    // KEY and SCALE share one target and are set together, so testing keyBox alone is enough for
    // both.
    if (std::abs (keyBox.getAlpha() - bells.keyAndScale) > 0.01f)
    {
        keyBox.setAlpha (bells.keyAndScale);
        scaleBox.setAlpha (bells.keyAndScale);
    }
    setAlphaIfAway (colourKnob, bells.colour, 0.01f);

    // 5. RANDOM asked for by MIDI: open the dock and roll once.
    const bool randomAsked = p.takeRandomRequest();
    if (randomAsked)
    {
        // The toggle would close a dock that is already open, so it is called only when there is
        // none. An open dock keeps its settings and just rolls.
        if (randomDock == nullptr)
            toggleRandomDock();
        if (randomDock != nullptr)
            randomDock->roll();
    }

    // 6. The MIDI key is lit while a learn is armed.
    const bool learnArmed = p.midiMap->learnTarget.load() >= 0;
    setToggleIfChanged (midiKey, learnArmed);

    // 7. The key of the current instrument is lit.
    const int instrument = towerInt (p, TowerIndex::instrument);
    for (int i = 0; i < 3; ++i)
        setToggleIfChanged (instrumentKeys[(size_t) i], i == instrument);

    // 8. The page INSTRUMENT and the view ask for.
    updateView();

    // updateView() has just brought harpShown up to date, so only the page on screen is refreshed.
    // While the harp shows, the values remembered for the tower stand still, and the first refresh
    // after the return finds whatever differs from them.
    if (! harpShown)
    {
        // The tower panel while its own timer rests (nothing changed for a second).
        towerPanel.lookAgain();

        // 9. The tower page's live parts, repainted only where what they draw has changed. A new
        // display block repaints the cards whose lit step or light changed and the town row when
        // its bar or the day moved; the tower's parameters, the cards, the town or the recording
        // light (which also show and hide controls and their captions) repaint both zones.
        bool zonesChanged = ! towerLiveShown;
        TowerDisplay before;
        {
            // Only the two copies are made under the lock, which guards a block the audio thread
            // writes. The comparing and repainting below work on the copies, so the lock is held
            // as briefly as possible.
            const juce::SpinLock::ScopedLockType lock (p.tower.towerDisplayLock);
            before = towerDisplayCopy;
            towerDisplayCopy = p.tower.towerDisplay;
        }
        for (int i = 0; i < kTowerParamCount; ++i)
        {
            const float v = p.towerRaw[i]->load();
            // An exact comparison is right here: the remembered value is a copy of the same float,
            // so it differs only when the parameter was written with another value.
            if (v != shownTowerRaw[i])
            {
                shownTowerRaw[i] = v;
                zonesChanged = true;
            }
        }
        for (int r = 0; r < 4; ++r)
        {
            if (! (shownCards[r] == p.held.material.cards[r]))
            {
                shownCards[r] = p.held.material.cards[r];
                zonesChanged = true;
            }
        }
        if (shownTown != p.held.material.town)
        {
            shownTown = p.held.material.town;
            zonesChanged = true;
        }
        if (shownRecording != p.isRecording())
        {
            shownRecording = p.isRecording();
            zonesChanged = true;
        }

        auto repaintArea = [this] (juce::Rectangle<int> area)
        {
            area = area.getIntersection (content.getLocalBounds());
            if (! area.isEmpty())
                content.repaint (area);
        };
        // The two zones take in the cards and the town row, so the finer tests are needed only
        // when neither the parameters nor the held material has changed. At the first refresh
        // towerLiveShown is still false, which forces the whole repaint once.
        if (zonesChanged)
        {
            towerLiveShown = true;
            for (auto z : { EditorLayout::ringersZone, EditorLayout::townZone })
                repaintArea (zones[(size_t) z]);
        }
        else
        {
            for (int r = 0; r < 4; ++r)
                if (ViewRules::cardDisplayChanged (before.ringers[r], towerDisplayCopy.ringers[r]))
                    repaintArea (strips[(size_t) r].cardArea.expanded (2));
            if (ViewRules::townDisplayChanged (before, towerDisplayCopy))
                for (const auto& area : talv::oska::ui::townRowChanges (dayArea, shownTowerRaw[TowerIndex::dayOn], before, towerDisplayCopy))
                    repaintArea (area);
        }
        setToggleIfChanged (takeKey, p.isRecording());
        takeChip.refresh();
        setVisibleIfChanged (writeKey, towerInt (p, TowerIndex::touch) == TouchChoice::mine);
    }
    else
    {
        // 10. The harp page's dimming, pads, lanes, TAKE key and ARC preview.
        harpPage->refresh();
    }

    // 11. The status line goes after 5 seconds, but stays while a learn waits.
    if (ViewRules::statusExpired (statusText.isNotEmpty(), learnArmed, juce::Time::getMillisecondCounter(), statusTime))
    {
        // Cleared before the repaint, because paintStatus() draws nothing when the text is empty;
        // that is how the old line disappears.
        statusText.clear();
        repaintStatus();
    }
}

void TalvOskaEditor::showStatus (const juce::String& text)
{
    statusText = text;
    // The five seconds are counted from here, so each new text gets its full time even when it
    // replaces one that was about to go.
    statusTime = juce::Time::getMillisecondCounter();
    repaintStatus();
}

juce::Rectangle<int> TalvOskaEditor::statusTextArea() const
{
    return EditorLayout::statusTextBox (viewToggle.isVisible(), viewToggle.getBounds());
}

void TalvOskaEditor::repaintStatus()
{
    // Takes in the fixed status area as well as the box the text has now, because that box depends
    // on whether viewToggle is visible. One pixel is added above and below the text, and the
    // result is cut to the surface.
    const auto area = EditorLayout::statusArea.getUnion (statusTextArea().expanded (0, 1)).getIntersection (content.getLocalBounds());
    if (! area.isEmpty())
        content.repaint (area);
}

void TalvOskaEditor::paintStatus (juce::Graphics& g) const
{
    if (statusText.isEmpty())
        return;
    g.setColour (talv::oska::currentPalette()[talv::oska::Colours::accent]);
    g.setFont (talv::oska::plainFont (14.0f));
    const auto area = statusTextArea();
    g.drawFittedText (statusText, area, juce::Justification::centred, 1, EditorLayout::statusMinimumScale (area));
}

//==============================================================================
void TalvOskaEditor::applySkin (talv::oska::Skin skin)
{
    // The current skin must be set first: titleWidth(), which layoutContent() uses below, measures
    // the title in the font of whatever skin is current.
    talv::oska::setCurrentSkin ((int) skin);
    lookAndFeel.refreshColours();
    settings->setSkin ((int) skin);

    // The title is measured in the skin font: the header row moves with it.
    layoutContent();

    // Goes down through all the children, because repainting a parent does not renew the image
    // that a buffered child keeps. It is a std::function so that the lambda can call itself by
    // name.
    std::function<void (juce::Component&)> repaintAll = [&repaintAll] (juce::Component& c)
    {
        c.repaint();
        for (auto* child : c.getChildren())
            repaintAll (*child);
    };
    repaintAll (content);
    repaint();
}

void TalvOskaEditor::showViewMenu()
{
    auto menu = talv::oska::ui::createMenu (talv::oska::ui::buildViewMenu (talv::oska::currentSkin(), getWidth()));
    // The menu answers long after this method has returned, and the host may have closed the
    // editor by then. The SafePointer turns null when the editor is deleted, so the callback must
    // test it before using it; the other menus and the file choosers do the same.
    juce::Component::SafePointer<TalvOskaEditor> editor (this);
    // Shown inside the content surface (scaled with it), so it opens leftwards from the key's
    // right edge when it would reach past the editor's right edge.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&viewKey).withParentComponent (&content), [editor] (int id)
    {
        if (editor != nullptr)
            editor->handleViewMenuResult (id);
    });
}

void TalvOskaEditor::handleViewMenuResult (int id)
{
    // A menu closed without a choice answers with 0.
    if (id <= 0)
        return;
    const auto choice = talv::oska::ui::viewMenuChoice (id);
    if (choice.skin)
        applySkin (*choice.skin == 0 ? talv::oska::Skin::talv : talv::oska::Skin::space);
    if (choice.scale)
    {
        const float s = *choice.scale;
        // The choice gives a scale, not a size: 1.5 makes the window 1500 by 960. The resize
        // reaches the controls as a new transform in resized().
        setSize (juce::roundToInt (1000.0f * s), juce::roundToInt (640.0f * s));
        settings->setScale ((double) s);
    }
}

//==============================================================================
void TalvOskaEditor::callBell (int call)
{
    const auto status = talv::oska::ui::requestCall (audioProcessor, call);
    if (status.isNotEmpty())
        showStatus (status);
}

void TalvOskaEditor::chooseInstrument (int i)
{
    using Kind = talv::oska::ui::InstrumentClick::Kind;
    const auto click = talv::oska::ui::instrumentClick (i, towerInt (audioProcessor, TowerIndex::instrument), harpShown);
    if (click.kind == Kind::nothing)
        return;

    if (click.kind == Kind::choose)
    {
        // INSTRUMENT must change before the dock and the panel are built again below, since both
        // are made for the value the parameter has at that moment.
        talv::oska::ui::chooseInstrument (audioProcessor, i, click.label);
        showStatus (click.status);

        // The open dock and panel are built again for the new instrument.
        if (randomDock != nullptr)
        {
            // The first call closes the dock and stores its state, the second builds one for the
            // new instrument and gives it the stored state. Opening one of the two closes the
            // other, so at most one of these blocks finds something to rebuild.
            toggleRandomDock();
            toggleRandomDock();
        }
        if (resetPanel != nullptr)
        {
            toggleResetPanel();
            toggleResetPanel();
        }
    }

    harpView = click.harpView;
    updateView();
}

//==============================================================================
template <typename Panel>
std::function<void()> TalvOskaEditor::closeLater (std::unique_ptr<Panel> TalvOskaEditor::* panel, void (TalvOskaEditor::* toggle)())
{
    // A panel asks to be closed from within its own code, so deleting it at once would destroy the
    // object whose function is still running. The call is put off to the message loop instead. By
    // then the editor may be gone, or the panel already closed another way, and a toggle would
    // open it again; so both are tested first.
    juce::Component::SafePointer<TalvOskaEditor> editor (this);
    return [editor, panel, toggle]
    {
        juce::MessageManager::callAsync ([editor, panel, toggle]
        {
            if (editor != nullptr && ((*editor).*panel) != nullptr)
                ((*editor).*toggle)();
        });
    };
}

void TalvOskaEditor::toggleRandomDock()
{
    if (randomDock != nullptr)
    {
        // The state must be read before the dock is destroyed. The next opening gets it back
        // through setState(), also when the instrument has changed in between.
        settings->setText ("random", randomDock->getState());
        randomDock.reset();
        randomKey.setToggleState (false, juce::dontSendNotification);
        return;
    }

    // The dock and the reset panel take the same place, so opening one closes the other. The two
    // methods call each other without going round in circles: the one called finds its panel open,
    // closes it and returns before it reaches this test.
    if (resetPanel != nullptr)
        toggleResetPanel();

    randomDock = talv::oska::ui::makeRandomDock (towerInt (audioProcessor, TowerIndex::instrument));
    randomDock->setState (settings->text ("random"));
    talv::oska::ui::connectRandomDock (*randomDock, audioProcessor);
    randomDock->onClose = closeLater (&TalvOskaEditor::randomDock, &TalvOskaEditor::toggleRandomDock);
    content.addAndMakeVisible (*randomDock);
    randomDock->toFront (false);
    randomKey.setToggleState (true, juce::dontSendNotification);
    // The new dock has no bounds yet; they depend on its number of chips, which is known only now.
    layoutContent();
    // The dock takes the keyboard, unless the thank-you page is showing: that page then goes back
    // in front and keeps it.
    if (! keepThanksPageOnTop())
        randomDock->grabKeyboardFocus();
}

void TalvOskaEditor::toggleResetPanel()
{
    if (resetPanel != nullptr)
    {
        settings->setText ("reset", resetPanel->getState());
        resetPanel.reset();
        resetKey.setToggleState (false, juce::dontSendNotification);
        return;
    }

    if (randomDock != nullptr)
        toggleRandomDock();

    resetPanel = talv::oska::ui::makeResetPanel (towerInt (audioProcessor, TowerIndex::instrument));
    resetPanel->setState (settings->text ("reset"));
    talv::oska::ui::connectResetPanel (*resetPanel, audioProcessor);
    // Passes the member and its own toggle as pointers, so closeLater() can check that the panel
    // is still there before it toggles.
    resetPanel->onClose = closeLater (&TalvOskaEditor::resetPanel, &TalvOskaEditor::toggleResetPanel);
    content.addAndMakeVisible (*resetPanel);
    resetPanel->toFront (false);
    resetKey.setToggleState (true, juce::dontSendNotification);
    layoutContent();
    if (! keepThanksPageOnTop())
        resetPanel->grabKeyboardFocus();
}

void TalvOskaEditor::toggleHistory()
{
    if (historyPanel != nullptr)
    {
        historyPanel.reset();
        historyKey.setToggleState (false, juce::dontSendNotification);
        return;
    }

    // Unlike the dock and the reset panel, the history closes neither of them, stores no state and
    // does not take the keyboard focus.
    historyPanel = std::make_unique<talv::oska::ui::HistoryPanel> (audioProcessor);
    historyPanel->onClose = closeLater (&TalvOskaEditor::historyPanel, &TalvOskaEditor::toggleHistory);
    historyPanel->onStatus = [this] (const juce::String& text) { showStatus (text); };
    content.addAndMakeVisible (*historyPanel);
    historyKey.setToggleState (true, juce::dontSendNotification);
    layoutContent();
    keepThanksPageOnTop();
}

bool TalvOskaEditor::keepThanksPageOnTop()
{
    // Whatever the view brings forward while the thank-you page shows (the harp page after an
    // INSTRUMENT change from the host, MIDI or a preset, a dock opened by a MIDI RANDOM request)
    // goes behind it again, and the keys stay with the page, so Escape still closes it.
    if (! thanksPage.isVisible() || thanksPage.getParentComponent() != &content)
        return false;
    thanksPage.toFront (true);
    // Tells the caller that the page holds the keyboard, so a dock that has just opened must not
    // take it.
    return true;
}

//==============================================================================
bool TalvOskaEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    // One clip among the dragged files is enough to accept them all; filesDropped() then picks it
    // out.
    for (const auto& path : files)
        if (isMidiClipPath (path))
            return true;
    return false;
}

void TalvOskaEditor::filesDropped (const juce::StringArray& files, int x, int y)
{
    for (const auto& path : files)
    {
        if (isMidiClipPath (path))
        {
            // Only the first clip counts. With a text file and two clips dropped together, the
            // menu opens for the first clip and the rest is left alone.
            showClipMenu (juce::File (path), { x, y });
            return;
        }
    }
}

void TalvOskaEditor::showClipMenu (const juce::File& file, juce::Point<int> position)
{
    // The drop point is relative to the editor, while the menu wants an area on the screen, so the
    // point is converted and made one pixel wide and high.
    const auto screenArea = juce::Rectangle<int> (localPointToGlobal (position), localPointToGlobal (position).translated (1, 1));

    juce::Component::SafePointer<TalvOskaEditor> editor (this);
    createClipMenu (nameOfFile (file))
        .showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (screenArea), [editor, file] (int id)
    {
        if (editor == nullptr)
            return;
        const auto outcome = handleClipMenuResult (editor->audioProcessor, file, id);
        if (outcome.status.isNotEmpty())
            editor->showStatus (outcome.status);
        if (outcome.showHarpFirstPage)
            editor->harpPage->setPage (0);
    });
}

void TalvOskaEditor::chooseHarpClip()
{
    // Held as a member because launchAsync() returns at once, and the chooser has to live until
    // its callback has run. A local one would be gone before the user had picked a file.
    chooser = std::make_unique<juce::FileChooser> ("A MIDI clip as the harp's pattern",
                                                   juce::File::getSpecialLocation (juce::File::userMusicDirectory),
                                                   "*.mid;*.midi;*.smf");
    const auto chooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    juce::Component::SafePointer<TalvOskaEditor> editor (this);
    chooser->launchAsync (chooserFlags, [editor] (const juce::FileChooser& fc)
    {
        if (editor == nullptr)
            return;
        const auto outcome = importChosenHarpClip (editor->audioProcessor, fc.getResult());
        if (outcome.status.isNotEmpty())
            editor->showStatus (outcome.status);
        if (outcome.showHarpFirstPage)
            editor->harpPage->setPage (0);
    });
}

void TalvOskaEditor::toggleTake()
{
    showStatus (audioProcessor.isRecording() ? audioProcessor.stopTake() : audioProcessor.startTake());
    // Asked again after the call above, which may have changed the answer; the key thus shows what
    // the recorder is doing, not that it was clicked.
    takeKey.setToggleState (audioProcessor.isRecording(), juce::dontSendNotification);
    takeChip.repaint();
}

void TalvOskaEditor::savePreset()
{
    const auto folder = userPresetFolder();
    // The folder is made before the dialog opens, so there is a place to start in even before the
    // first preset is saved. It does no harm when the folder is already there.
    folder.createDirectory();

    // Asks before replacing the file it returns; a changed extension is guarded when saving.
    chooser = std::make_unique<juce::FileChooser> ("Save this OSKA", suggestedPresetFile (folder, audioProcessor.held.presetName), "*.oska");
    const auto chooserFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting;

    juce::Component::SafePointer<TalvOskaEditor> editor (this);
    chooser->launchAsync (chooserFlags, [editor] (const juce::FileChooser& fc)
    {
        if (editor == nullptr)
            return;
        const auto result = fc.getResult();
        // A cancelled dialog gives an empty file, and then nothing is saved and no status appears.
        if (result == juce::File())
            return;
        editor->showStatus (saveUserPreset (editor->audioProcessor, result));
    });
}

void TalvOskaEditor::showPresetMenu()
{
    // Both lists are copied into the callback, so the chosen id is looked up in the very lists the
    // menu was built from. Reading the folders again there could pair an id with another file if
    // one had been added or removed meanwhile.
    const auto userFiles = listPresetFiles (userPresetFolder(), ".oska");
    const auto morvatekFiles = listPresetFiles (morvatekPresetFolder(), ".morvatek");
    const auto model = buildPresetMenuModel (audioProcessor.getCurrentProgram(), audioProcessor.held.presetName,
                                             userFiles, morvatekFiles);

    juce::Component::SafePointer<TalvOskaEditor> editor (this);
    createPresetMenu (model).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&presetKey),
                                            [editor, userFiles, morvatekFiles] (int id)
    {
        if (editor == nullptr)
            return;
        const auto outcome = handlePresetMenuResult (editor->audioProcessor, id, userFiles, morvatekFiles);
        // The entry that opens a chooser has no result to report yet; its status follows from
        // chooseMorvatekPreset() once a file is picked.
        if (outcome.openMorvatekChooser)
            editor->chooseMorvatekPreset();
        else if (outcome.status.isNotEmpty())
            editor->showStatus (outcome.status);
    });
}

void TalvOskaEditor::stepPreset (int step)
{
    const auto status = stepFactoryPreset (audioProcessor, step);
    if (status.isNotEmpty())
        showStatus (status);
}

void TalvOskaEditor::chooseMorvatekPreset()
{
    chooser = std::make_unique<juce::FileChooser> ("A TALV MORVATEK preset, for the harp", morvatekPresetFolder(), "*.morvatek");
    const auto chooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    juce::Component::SafePointer<TalvOskaEditor> editor (this);
    chooser->launchAsync (chooserFlags, [editor] (const juce::FileChooser& fc)
    {
        if (editor == nullptr)
            return;
        const auto status = importChosenMorvatekPreset (editor->audioProcessor, fc.getResult());
        if (status.isNotEmpty())
            editor->showStatus (status);
    });
}

//==============================================================================
// Undo gestures and keys.
void TalvOskaEditor::mouseDown (const juce::MouseEvent& e)
{
    // The editor listens to its children as well, so the press may have been made on a control,
    // and e.eventComponent tells which one. The two early returns below are the cases for which
    // pressStartsGesture() says no.
    const bool right = e.mods.isRightButtonDown();
    if (right)
    {
        // A control that can be learned: its MIDI menu, and no undo step.
        const int target = talv::oska::ui::findMidiTarget (e.eventComponent);
        if (target >= 0)
        {
            juce::Component::SafePointer<TalvOskaEditor> editor (this);
            talv::oska::ui::showMidiMenu (audioProcessor, target, e.eventComponent, menuShow, *this, [editor] (const juce::String& text)
            {
                if (editor != nullptr)
                    editor->showStatus (text);
            });
            return;
        }

        // The bare tower page: a card or the town strip opens its own menu, a module zone the
        // module's menu; neither is an undo step of its own.
        if (openModuleMenuAt (e))
            return;
    }

    // A control that moved at the press (a linear slider jumps to the pointer) did so before
    // this editor heard the press: the step opens just before that change.
    talv::oska::ui::beginGesture (audioProcessor,
                                  audioProcessor.parameterSteps->indexOfParameter (gestureWatch->movedAtPress (e.mouseDownTime)));
    ++gestureCount;
}

void TalvOskaEditor::mouseUp (const juce::MouseEvent&)
{
    // Asks nothing about the press that came before, so a release can arrive here without
    // mouseDown() having opened a step, as after a right press that opened a menu.
    talv::oska::ui::nameGestureStep (audioProcessor);
}

bool TalvOskaEditor::keyPressed (const juce::KeyPress& key)
{
    using talv::oska::ui::EditorKey;
    switch (talv::oska::ui::editorKey (key))
    {
        case EditorKey::undo:   audioProcessor.undoStep(); return true;
        case EditorKey::redo:   audioProcessor.redoStep(); return true;
        case EditorKey::escape: pressEscape(); return true;
        case EditorKey::none:   break;
    }
    // An unused key is handed back, so that JUCE can offer it to the next component up. Escape
    // does not get this far: it counts as used even when there was nothing to close.
    return false;
}

void TalvOskaEditor::pressEscape()
{
    using talv::oska::ui::EscapeStep;
    talv::oska::ui::EscapeState state;
    // The map is tested for null here, so the cancelLearn case below can use it directly: that
    // step is chosen only when learnArmed is true.
    state.learnArmed = audioProcessor.midiMap != nullptr && audioProcessor.midiMap->learnTarget.load() >= 0;
    state.randomOpen = randomDock != nullptr;
    state.resetOpen = resetPanel != nullptr;
    state.historyOpen = historyPanel != nullptr;
    state.thanksVisible = thanksPage.isVisible();
    state.harpShown = harpShown;
    state.harpPage = harpPage->getPage();

    switch (talv::oska::ui::escapeStep (state))
    {
        case EscapeStep::cancelLearn:
            audioProcessor.midiMap->cancelLearn();
            showStatus (talv::oska::ui::learnCancelledStatus);
            break;
        // The toggles can only close in this switch, because escapeStep() names a panel only when
        // the state above found it open.
        case EscapeStep::closeRandom:   toggleRandomDock(); break;
        case EscapeStep::closeReset:    toggleResetPanel(); break;
        case EscapeStep::closeHistory:  toggleHistory(); break;
        // Closing goes through the page's own callback, which is tested first because calling an
        // empty std::function throws.
        case EscapeStep::hideThanks:    if (thanksPage.onClose) thanksPage.onClose(); break;
        case EscapeStep::harpFirstPage: harpPage->setPage (0); break;
        case EscapeStep::nothing:       break;
    }
}

//==============================================================================
// The MIDI links menu and the touch writer.
void TalvOskaEditor::showMidiLinks()
{
    auto menu = talv::oska::ui::createMenu (talv::oska::ui::buildMidiLinksMenu (audioProcessor, talv::oska::ui::standalonePortsAvailable()));
    juce::Component::SafePointer<TalvOskaEditor> editor (this);
    // Inside the content surface, as the view menu: the key sits near the right edge.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&midiKey).withParentComponent (&content), [editor] (int id)
    {
        if (editor != nullptr)
            editor->handleMidiLinksMenuResult (id);
    });
}

void TalvOskaEditor::handleMidiLinksMenuResult (int id)
{
    // The way to open the ports is handed in as a function, so the handler needs to know nothing
    // about the window behind it.
    const auto status = talv::oska::ui::handleMidiLinksResult (audioProcessor, id, [] { talv::oska::ui::openStandalonePorts(); });
    if (status.isNotEmpty())
        showStatus (status);
}

void TalvOskaEditor::writeMyTouch()
{
    auto* window = new juce::AlertWindow ("WRITE A TOUCH",
                                          "One letter per lead end, round and round:  P  plain,  B  bob,  S  single.  For example  PPBPS",
                                          juce::MessageBoxIconType::NoIcon, nullptr);
    window->addTextEditor ("calls", juce::String (audioProcessor.held.material.myTouch), "CALLS", false);
    // The numbers are what the callback below receives, and the Return and Escape keys press the
    // same buttons as a click would.
    window->addButton ("RING IT", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The window deletes itself after this callback; the editor may be gone by then.
    juce::Component::SafePointer<TalvOskaEditor> editor (this);
    juce::Component::SafePointer<juce::AlertWindow> dialog (window);
    window->enterModalState (true, juce::ModalCallbackFunction::create ([editor, dialog] (int result)
    {
        // Only RING IT gives 1. The window's text can be read only while the window exists, so it
        // is tested along with the editor.
        if (result != 1 || editor == nullptr || dialog == nullptr)
            return;
        editor->touchWritten (dialog->getTextEditorContents ("calls"));
    }), true);
}

void TalvOskaEditor::touchWritten (const juce::String& typed)
{
    // Whatever writeTouch() answers is shown, with no test for an empty text: an empty answer
    // would clear the line.
    showStatus (talv::oska::ui::writeTouch (audioProcessor, typed));
}
